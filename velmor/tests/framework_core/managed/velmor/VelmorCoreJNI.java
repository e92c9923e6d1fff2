package velmor;

// Native colour methods of libVelmorCore, as a Java program declares them.
public class VelmorCoreJNI {
    public static native long new_ModelData_Color();
    public static native void delete_ModelData_Color(long color);
    public static native void ModelData_Color_SetValue(long color, Object proxy, int index, float value);
    public static native float ModelData_Color_Value(long color, Object proxy, int index);
}
