package velmor;

/**
 * Writer of BMP, JPEG and PNG pictures. TransferFile renders a CAD file
 * with the current parameters and keeps the picture; WriteFile saves it
 * (the extension chooses the format) as often as wanted. Each writer may
 * run on its own thread; one writer serves one caller at a time. delete()
 * while another thread is inside a call releases the writer when that call
 * returns.
 */
public class Image_Writer extends NativeObject {
    Image_Writer(long pointer) {
        super(pointer, VelmorImageJNI::delete_Image_Writer);
    }

    /** New writer with new default parameters. */
    public Image_Writer() {
        this(created(VelmorImageJNI.new_Image_Writer(), "velmor::Image_Writer"));
    }

    /**
     * A new handle sharing the writer's settings: changes made through it
     * apply to the writer's next transfer. Deleting it leaves the writer
     * untouched.
     */
    public Image_WriterParameters Parameters() {
        try (Use self = use()) {
            long parameters = VelmorImageJNI.Image_Writer_Parameters(self.pointer, this);
            return new Image_WriterParameters(created(parameters, "velmor::Image_WriterParameters"));
        }
    }

    /**
     * The writer shares the given settings from now on; the caller keeps its
     * object. Null throws NullPointerException and changes nothing.
     */
    public void SetParameters(Image_WriterParameters parameters) {
        try (Use self = use(); Use other = useOf(parameters)) {
            VelmorImageJNI.Image_Writer_SetParameters(self.pointer, this, other.pointer, parameters);
        }
    }

    /**
     * Reads a CAD file (STEP, IGES, BREP, STL) and renders it. False when no
     * picture could be grabbed; an unreadable file throws IOException, a path
     * holding a NUL character IllegalArgumentException.
     */
    public boolean TransferFile(String path) throws java.io.IOException {
        try (Use self = use()) {
            return VelmorImageJNI.Image_Writer_TransferFile(self.pointer, this, path);
        }
    }

    /**
     * Saves the picture of the last transfer. False when there is none or the
     * file cannot be written; a path holding a NUL character throws
     * IllegalArgumentException and touches no file.
     */
    public boolean WriteFile(String path) {
        try (Use self = use()) {
            return VelmorImageJNI.Image_Writer_WriteFile(self.pointer, this, path);
        }
    }
}
