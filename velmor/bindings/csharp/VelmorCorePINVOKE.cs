using System;
using System.Runtime.InteropServices;

namespace velmor {

// Platform-invoke declarations of the framework's colour exports
// (libVelmorCore).
internal static class VelmorCorePINVOKE {
    const string Library = "VelmorCore";

    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern IntPtr CSharp_velmor_new_ModelData_Color();
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_delete_ModelData_Color(IntPtr color);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern void CSharp_velmor_ModelData_Color_SetValue(NativeHandle color, int index, float value);
    [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
    internal static extern float CSharp_velmor_ModelData_Color_Value(NativeHandle color, int index);
}

}
