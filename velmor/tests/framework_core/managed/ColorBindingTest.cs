using System;
using System.Runtime.InteropServices;

// Exercises the colour binding from C#; exits non-zero on the first failure.
static class ColorBindingTest {
    [DllImport("VelmorCore", CallingConvention = CallingConvention.Cdecl)]
    static extern IntPtr CSharp_velmor_new_ModelData_Color();
    [DllImport("VelmorCore", CallingConvention = CallingConvention.Cdecl)]
    static extern void CSharp_velmor_delete_ModelData_Color(IntPtr color);
    [DllImport("VelmorCore", CallingConvention = CallingConvention.Cdecl)]
    static extern void CSharp_velmor_ModelData_Color_SetValue(IntPtr color, int index, float value);
    [DllImport("VelmorCore", CallingConvention = CallingConvention.Cdecl)]
    static extern float CSharp_velmor_ModelData_Color_Value(IntPtr color, int index);

    static void Check(bool condition, string what) {
        if (!condition) {
            Console.Error.WriteLine("FAILED: " + what);
            Environment.Exit(1);
        }
    }

    static int Main() {
        IntPtr color = CSharp_velmor_new_ModelData_Color();
        Check(color != IntPtr.Zero, "new colour");
        Check(CSharp_velmor_ModelData_Color_Value(color, 3) == 1.0f, "default alpha is 1");
        CSharp_velmor_ModelData_Color_SetValue(color, 2, 0.75f);
        Check(CSharp_velmor_ModelData_Color_Value(color, 2) == 0.75f, "blue reads back");
        CSharp_velmor_ModelData_Color_SetValue(color, 7, 1.0f);
        Check(CSharp_velmor_ModelData_Color_Value(color, 7) == 0.0f, "bad index reads 0");
        CSharp_velmor_delete_ModelData_Color(color);
        CSharp_velmor_delete_ModelData_Color(IntPtr.Zero);
        Console.WriteLine("colour binding: ok");
        return 0;
    }
}
