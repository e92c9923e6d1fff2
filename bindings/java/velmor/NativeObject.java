package velmor;

import java.lang.ref.Cleaner;
import java.util.function.LongConsumer;

/**
 * Base of the proxies: holds the native pointer and, when it owns the
 * object, releases it exactly once: on delete() (or close(), so proxies
 * work in try-with-resources), or once the proxy has become unreachable. A
 * deleted proxy refuses further calls with IllegalStateException instead of
 * handing a dangling pointer to native code.
 */
public abstract class NativeObject implements AutoCloseable {
    private static final Cleaner CLEANER = Cleaner.create();

    // What the cleaner needs; it must not refer to the proxy itself.
    private static final class Release implements Runnable {
        private final long pointer;
        private final LongConsumer deleter;

        Release(long pointer, LongConsumer deleter) {
            this.pointer = pointer;
            this.deleter = deleter;
        }

        @Override
        public void run() {
            deleter.accept(pointer);
        }
    }

    private long cPtr;
    private final Cleaner.Cleanable release;

    /** owner: the delete method of the object's binding when the proxy owns it, else null. */
    NativeObject(long pointer, LongConsumer owner) {
        cPtr = pointer;
        release = owner == null ? null : CLEANER.register(this, new Release(pointer, owner));
    }

    /** Releases the native object if this proxy owns it; later calls do nothing. */
    public synchronized void delete() {
        if (cPtr != 0) {
            cPtr = 0;
            if (release != null) {
                release.clean();
            }
        }
    }

    @Override
    public void close() {
        delete();
    }

    /** True once the native object has been released by this proxy. */
    public synchronized boolean isDeleted() {
        return cPtr == 0;
    }

    /** The live native pointer, for a call on this object. */
    synchronized long self() {
        if (cPtr == 0) {
            throw new IllegalStateException(getClass().getSimpleName() + " has been deleted");
        }
        return cPtr;
    }

    /** The pointer of an argument; null passes 0, which the native side reports. */
    static long pointerOf(NativeObject argument) {
        return argument == null ? 0 : argument.self();
    }

    /** A handle just returned by native code; 0 never reaches a proxy. */
    static long created(long pointer, String what) {
        if (pointer == 0) {
            throw new OutOfMemoryError(what + " could not be created");
        }
        return pointer;
    }
}
