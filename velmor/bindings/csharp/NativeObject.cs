using System;
using System.Runtime.InteropServices;

namespace velmor {

// The native pointer of a proxy. Platform invoke holds a reference on the
// handle for the length of every call it is passed to, so a Dispose on
// another thread during a call only marks the handle closed: the native
// object is released when that call returns, by whichever side lets go
// last, and exactly once. A closed handle is refused before any call.
internal sealed class NativeHandle : SafeHandle {
    readonly Action<IntPtr> release;

    // Passed for a null argument: the export sees a null pointer and reports it.
    internal static readonly NativeHandle Null = new NativeHandle(IntPtr.Zero, false, null);

    internal NativeHandle(IntPtr pointer, bool owns, Action<IntPtr> release)
        : base(IntPtr.Zero, owns) {
        this.release = release;
        SetHandle(pointer);
    }

    public override bool IsInvalid {
        get { return handle == IntPtr.Zero; }
    }

    protected override bool ReleaseHandle() {
        release(handle);
        return true;
    }
}

// Base of the proxies: holds the native object through a NativeHandle and,
// when it owns the object, releases it exactly once: on Dispose (after any
// call still running on another thread), or when the proxy is collected. A
// disposed proxy refuses further calls with ObjectDisposedException instead
// of handing a dangling pointer to native code.
public abstract class NativeObject : IDisposable {
    readonly NativeHandle handle;
    // Set by Dispose at once, also while a call still holds the handle open.
    volatile bool disposed;

    // release: the delete export of the object's binding.
    internal NativeObject(IntPtr pointer, bool owns, Action<IntPtr> release) {
        handle = new NativeHandle(pointer, owns, release);
    }

    public void Dispose() {
        disposed = true;
        handle.Dispose();
    }

    /// True once Dispose was called (the native object may still be in use
    /// by a call that began before).
    public bool IsDisposed {
        get { return disposed; }
    }

    /// The live handle, for a call on this object.
    internal NativeHandle Self() {
        if (disposed || handle.IsClosed) {
            throw new ObjectDisposedException(GetType().Name);
        }
        return handle;
    }

    /// The handle of an argument; a null argument passes the null pointer,
    /// which the export reports.
    internal static NativeHandle PointerOf(NativeObject argument) {
        return argument == null ? NativeHandle.Null : argument.Self();
    }
}

}
