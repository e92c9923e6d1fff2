package velmor;

import java.lang.ref.Cleaner;
import java.util.function.LongConsumer;

/**
 * Base of the proxies: holds the native object and, when it owns it,
 * releases it exactly once: on delete() (or close(), so proxies work in
 * try-with-resources), or once the proxy has become unreachable. Every
 * native call holds a {@link Use} of the object: a delete() on another
 * thread during a call only marks the proxy deleted, and the object is
 * released when the last call using it returns. A deleted proxy refuses
 * further calls with IllegalStateException instead of handing a dangling
 * pointer to native code.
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

    /**
     * The native object for the length of one call: while a use is open
     * the object is not released. Closing it may release a deleted object.
     */
    static final class Use implements AutoCloseable {
        private final NativeObject owner;
        final long pointer;

        private Use(NativeObject owner, long pointer) {
            this.owner = owner;
            this.pointer = pointer;
        }

        @Override
        public void close() {
            if (owner != null) {
                owner.leave();
            }
        }
    }

    private static final Use NULL_USE = new Use(null, 0);

    private final long pointer;
    private final Cleaner.Cleanable release;
    private int uses;
    private boolean deleted;

    /** owner: the delete method of the object's binding when the proxy owns it, else null. */
    NativeObject(long pointer, LongConsumer owner) {
        this.pointer = pointer;
        release = owner == null ? null : CLEANER.register(this, new Release(pointer, owner));
    }

    /**
     * Releases the native object if this proxy owns it, at once or, when a
     * call on another thread is using it, when that call returns. Later
     * calls do nothing.
     */
    public void delete() {
        synchronized (this) {
            if (deleted) {
                return;
            }
            deleted = true;
            if (uses > 0) {
                return;
            }
        }
        releaseNow();
    }

    @Override
    public void close() {
        delete();
    }

    /** True once delete() was called (a call begun before may still be using the object). */
    public synchronized boolean isDeleted() {
        return deleted;
    }

    /** The object for one call on it. */
    Use use() {
        synchronized (this) {
            if (deleted) {
                throw new IllegalStateException(getClass().getSimpleName() + " has been deleted");
            }
            ++uses;
        }
        return new Use(this, pointer);
    }

    /** An argument for one call; null gives the pointer 0, which the native side reports. */
    static Use useOf(NativeObject argument) {
        return argument == null ? NULL_USE : argument.use();
    }

    private void leave() {
        boolean last;
        synchronized (this) {
            last = --uses == 0 && deleted;
        }
        if (last) {
            releaseNow();
        }
    }

    private void releaseNow() {
        // Cleanable.clean runs the release at most once, also against the cleaner.
        if (release != null) {
            release.clean();
        }
    }

    /** A handle just returned by native code; 0 never reaches a proxy. */
    static long created(long pointer, String what) {
        if (pointer == 0) {
            throw new OutOfMemoryError(what + " could not be created");
        }
        return pointer;
    }
}
