package velmor;

/**
 * The framework's colour methods (libVelmorCore). Loads the library from
 * java.library.path when the class is first used.
 */
public final class VelmorCoreJNI {
    static {
        System.loadLibrary("VelmorCore");
    }

    private VelmorCoreJNI() {}

    public static native long new_ModelData_Color();
    public static native void delete_ModelData_Color(long color);
    public static native void ModelData_Color_SetValue(long color, ModelData_Color colorProxy, int index, float value);
    public static native float ModelData_Color_Value(long color, ModelData_Color colorProxy, int index);
}
