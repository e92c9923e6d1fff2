using System;
using System.Runtime.InteropServices;

namespace velmor {

// Platform-invoke declarations of libVelmorImage and the bridge that turns
// native failures into managed exceptions. Native code never throws through
// a managed frame: it calls a registered callback, which records the
// exception for this thread, and returns; the proxy rethrows it once the
// call is back in managed code (PendingException.ThrowIfAny).
internal static class VelmorImagePINVOKE {
    const string Library = "VelmorImage";

    internal delegate void ExceptionDelegate(string message);
    internal delegate void ExceptionArgumentDelegate(string message, string paramName);

    // Held in static fields for the life of the process: native code keeps
    // the function pointers, so the delegates must never be collected.
    static readonly ExceptionDelegate applicationDelegate = m => PendingException.Set(new ApplicationException(m));
    static readonly ExceptionDelegate arithmeticDelegate = m => PendingException.Set(new ArithmeticException(m));
    static readonly ExceptionDelegate divideByZeroDelegate = m => PendingException.Set(new DivideByZeroException(m));
    static readonly ExceptionDelegate indexOutOfRangeDelegate = m => PendingException.Set(new IndexOutOfRangeException(m));
    static readonly ExceptionDelegate invalidCastDelegate = m => PendingException.Set(new InvalidCastException(m));
    static readonly ExceptionDelegate invalidOperationDelegate = m => PendingException.Set(new InvalidOperationException(m));
    static readonly ExceptionDelegate ioDelegate = m => PendingException.Set(new System.IO.IOException(m));
    static readonly ExceptionDelegate nullReferenceDelegate = m => PendingException.Set(new NullReferenceException(m));
    static readonly ExceptionDelegate outOfMemoryDelegate = m => PendingException.Set(new OutOfMemoryException(m));
    static readonly ExceptionDelegate overflowDelegate = m => PendingException.Set(new OverflowException(m));
    static readonly ExceptionDelegate systemDelegate = m => PendingException.Set(new SystemException(m));

    static readonly ExceptionArgumentDelegate argumentDelegate =
        (m, p) => PendingException.Set(new ArgumentException(m, p));
    static readonly ExceptionArgumentDelegate argumentNullDelegate =
        (m, p) => PendingException.Set(new ArgumentNullException(p, m));
    static readonly ExceptionArgumentDelegate argumentOutOfRangeDelegate =
        (m, p) => PendingException.Set(new ArgumentOutOfRangeException(p, m));

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    static extern void SWIGRegisterExceptionCallbacks_VelmorImage(
        ExceptionDelegate application, ExceptionDelegate arithmetic,
        ExceptionDelegate divideByZero, ExceptionDelegate indexOutOfRange,
        ExceptionDelegate invalidCast, ExceptionDelegate invalidOperation, ExceptionDelegate io,
        ExceptionDelegate nullReference, ExceptionDelegate outOfMemory,
        ExceptionDelegate overflow, ExceptionDelegate system);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    static extern void SWIGRegisterExceptionArgumentCallbacks_VelmorImage(
        ExceptionArgumentDelegate argument, ExceptionArgumentDelegate argumentNull,
        ExceptionArgumentDelegate argumentOutOfRange);

    // Registered before any export of this class can be called.
    static VelmorImagePINVOKE() {
        SWIGRegisterExceptionCallbacks_VelmorImage(
            applicationDelegate, arithmeticDelegate, divideByZeroDelegate,
            indexOutOfRangeDelegate, invalidCastDelegate, invalidOperationDelegate, ioDelegate,
            nullReferenceDelegate, outOfMemoryDelegate, overflowDelegate, systemDelegate);
        SWIGRegisterExceptionArgumentCallbacks_VelmorImage(
            argumentDelegate, argumentNullDelegate, argumentOutOfRangeDelegate);
    }

    // The exception a native call raised on this thread, if any.
    internal static class PendingException {
        [ThreadStatic] static Exception pending;

        internal static void Set(Exception e) {
            // The first failure of a call is the one reported.
            if (pending == null) {
                pending = e;
            }
        }

        internal static void ThrowIfAny() {
            Exception e = pending;
            if (e != null) {
                pending = null;
                throw e;
            }
        }
    }

    // Rethrows what the last call raised; a null object without a raised
    // exception still must not reach a proxy.
    internal static IntPtr Created(IntPtr cPtr, string what) {
        PendingException.ThrowIfAny();
        if (cPtr == IntPtr.Zero) {
            throw new OutOfMemoryException(what + " could not be created");
        }
        return cPtr;
    }

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_new_Image_WriterParameters();
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_delete_Image_WriterParameters(IntPtr parameters);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern uint CSharp_velmor_Image_WriterParameters_Width(NativeHandle self);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_Image_WriterParameters_SetWidth(NativeHandle self, uint width);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern uint CSharp_velmor_Image_WriterParameters_Height(NativeHandle self);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_Image_WriterParameters_SetHeight(NativeHandle self, uint height);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_Image_WriterParameters_BackgroundColor(NativeHandle self);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_Image_WriterParameters_SetBackgroundColor(NativeHandle self, NativeHandle color);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern uint CSharp_velmor_Image_WriterParameters_ShowPMI(NativeHandle self);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_Image_WriterParameters_SetShowPMI(NativeHandle self, uint show);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_Image_WriterParameters_SWIGUpcast(IntPtr parameters);

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_new_Image_Writer();
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_delete_Image_Writer(IntPtr writer);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_Image_Writer_Parameters(NativeHandle self);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_Image_Writer_SetParameters(NativeHandle self, NativeHandle parameters);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_Image_Writer_SWIGUpcast(IntPtr writer);

    // The length travels beside the zero-terminated text, so native code
    // sees a NUL inside the string (which would end the name early) and
    // refuses the path.
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Unicode)]
    internal static extern uint CSharp_velmor_Image_Writer_TransferFile(
        NativeHandle self, [MarshalAs(UnmanagedType.LPWStr)] string path, int length);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Unicode)]
    internal static extern uint CSharp_velmor_Image_Writer_WriteFile(
        NativeHandle self, [MarshalAs(UnmanagedType.LPWStr)] string path, int length);
}

}
