package velmor;

/**
 * Base of the proxies: holds the native pointer and, when it owns the
 * object, releases it exactly once with delete() (or close(), so proxies
 * work in try-with-resources). A deleted proxy refuses further calls with
 * IllegalStateException instead of handing a dangling pointer to native
 * code.
 */
public abstract class NativeObject implements AutoCloseable {
    private long cPtr;
    private boolean ownsMemory;

    NativeObject(long pointer, boolean owns) {
        cPtr = pointer;
        ownsMemory = owns;
    }

    /** Releases the native object if this proxy owns it. */
    public synchronized void delete() {
        if (cPtr != 0) {
            if (ownsMemory) {
                ownsMemory = false;
                deleteNative(cPtr);
            }
            cPtr = 0;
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

    abstract void deleteNative(long pointer);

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
