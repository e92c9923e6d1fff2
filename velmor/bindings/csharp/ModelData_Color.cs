using System;
using System.Runtime.InteropServices;

namespace velmor {

/// Colour of the framework: red, green, blue, alpha as floats in 0..1
/// (components 0 to 3). New colours are opaque black.
public class ModelData_Color : NativeObject {
    internal ModelData_Color(IntPtr pointer, bool owns)
        : base(pointer, owns, VelmorCorePINVOKE.CSharp_velmor_delete_ModelData_Color) {}

    public ModelData_Color()
        : this(VelmorImagePINVOKE.Created(VelmorCorePINVOKE.CSharp_velmor_new_ModelData_Color(),
                                          "velmor::ModelData_Color"),
               true) {}

    public ModelData_Color(float red, float green, float blue, float alpha = 1.0f) : this() {
        SetValue(0, red);
        SetValue(1, green);
        SetValue(2, blue);
        SetValue(3, alpha);
    }

    /// Sets component index (0 red .. 3 alpha).
    public void SetValue(int index, float value) {
        CheckIndex(index);
        VelmorCorePINVOKE.CSharp_velmor_ModelData_Color_SetValue(Self(), index, value);
    }

    /// Component index (0 red .. 3 alpha).
    public float Value(int index) {
        CheckIndex(index);
        return VelmorCorePINVOKE.CSharp_velmor_ModelData_Color_Value(Self(), index);
    }

    // The native side ignores bad indices silently; a caller deserves to know.
    static void CheckIndex(int index) {
        if (index < 0 || index > 3) {
            throw new ArgumentOutOfRangeException("index", index, "colour index must be 0 to 3");
        }
    }
}

}
