using System;
using System.Runtime.InteropServices;

namespace velmor {

// Base of the proxies: holds the native pointer and, when it owns the
// object, releases it exactly once (Dispose or, failing that, the
// finalizer). A disposed proxy refuses further calls instead of handing a
// dangling pointer to native code.
public abstract class NativeObject : IDisposable {
    HandleRef cPtr;
    bool ownsMemory;

    internal NativeObject(IntPtr pointer, bool owns) {
        cPtr = new HandleRef(this, pointer);
        ownsMemory = owns;
    }

    ~NativeObject() {
        Dispose(false);
    }

    public void Dispose() {
        Dispose(true);
        GC.SuppressFinalize(this);
    }

    /// True once the native object has been released by this proxy.
    public bool IsDisposed {
        get { return cPtr.Handle == IntPtr.Zero; }
    }

    protected virtual void Dispose(bool disposing) {
        lock (this) {
            if (cPtr.Handle != IntPtr.Zero) {
                if (ownsMemory) {
                    ownsMemory = false;
                    Delete(cPtr);
                }
                cPtr = new HandleRef(null, IntPtr.Zero);
            }
        }
    }

    /// Releases the native object through its binding's delete export.
    internal abstract void Delete(HandleRef pointer);

    /// The live native pointer, for a call on this object.
    internal HandleRef Self() {
        if (cPtr.Handle == IntPtr.Zero) {
            throw new ObjectDisposedException(GetType().Name);
        }
        return cPtr;
    }

    /// The native pointer of an argument; a null argument passes the null
    /// pointer, which the export reports.
    internal static HandleRef PointerOf(NativeObject argument) {
        return argument == null ? new HandleRef(null, IntPtr.Zero) : argument.Self();
    }
}

}
