package velmor;

/**
 * Colour of the framework: red, green, blue, alpha as floats in 0..1
 * (components 0 to 3). New colours are opaque black.
 */
public class ModelData_Color extends NativeObject {
    ModelData_Color(long pointer) {
        super(pointer, VelmorCoreJNI::delete_ModelData_Color);
    }

    public ModelData_Color() {
        this(created(VelmorCoreJNI.new_ModelData_Color(), "velmor::ModelData_Color"));
    }

    public ModelData_Color(float red, float green, float blue, float alpha) {
        this();
        SetValue(0, red);
        SetValue(1, green);
        SetValue(2, blue);
        SetValue(3, alpha);
    }

    /** Sets component index (0 red .. 3 alpha); other indices throw IndexOutOfBoundsException. */
    public void SetValue(int index, float value) {
        try (Use self = use()) {
            VelmorCoreJNI.ModelData_Color_SetValue(self.pointer, this, index, value);
        }
    }

    /** Component index (0 red .. 3 alpha); other indices throw IndexOutOfBoundsException. */
    public float Value(int index) {
        try (Use self = use()) {
            return VelmorCoreJNI.ModelData_Color_Value(self.pointer, this, index);
        }
    }
}
