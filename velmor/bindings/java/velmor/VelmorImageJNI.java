package velmor;

/**
 * Native methods of libVelmorImage. Handles are the native pointers (0 is
 * null); the proxy arguments only keep their objects alive for the call.
 * Loads the library from java.library.path when the class is first used.
 */
public final class VelmorImageJNI {
    static {
        System.loadLibrary("VelmorImage");
    }

    private VelmorImageJNI() {}

    public static native long new_Image_WriterParameters();
    public static native void delete_Image_WriterParameters(long parameters);
    public static native long Image_WriterParameters_Width(long self, Image_WriterParameters selfProxy);
    public static native void Image_WriterParameters_SetWidth(long self, Image_WriterParameters selfProxy, long width);
    public static native long Image_WriterParameters_Height(long self, Image_WriterParameters selfProxy);
    public static native void Image_WriterParameters_SetHeight(long self, Image_WriterParameters selfProxy, long height);
    public static native long Image_WriterParameters_BackgroundColor(long self, Image_WriterParameters selfProxy);
    public static native void Image_WriterParameters_SetBackgroundColor(long self, Image_WriterParameters selfProxy,
                                                                        long color, ModelData_Color colorProxy);
    public static native boolean Image_WriterParameters_ShowPMI(long self, Image_WriterParameters selfProxy);
    public static native void Image_WriterParameters_SetShowPMI(long self, Image_WriterParameters selfProxy, boolean show);
    public static native long Image_WriterParameters_SWIGUpcast(long parameters);

    public static native long new_Image_Writer();
    public static native void delete_Image_Writer(long writer);
    public static native long Image_Writer_Parameters(long self, Image_Writer selfProxy);
    public static native void Image_Writer_SetParameters(long self, Image_Writer selfProxy,
                                                         long parameters, Image_WriterParameters parametersProxy);
    public static native long Image_Writer_SWIGUpcast(long writer);

    public static native boolean Image_Writer_TransferFile(long self, Image_Writer selfProxy, String path)
        throws java.io.IOException;
    public static native boolean Image_Writer_WriteFile(long self, Image_Writer selfProxy, String path);
}
