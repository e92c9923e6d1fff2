package velmor;

/**
 * Settings of the image writer: width and height in pixels, background
 * colour and PMI switch. Objects fetched from a writer share its settings:
 * a value set through one is seen by the writer at its next transfer.
 * Sizes are unsigned 64-bit values carried in a long; 0 renders 1024
 * pixels and the writer uses the low 32 bits.
 */
public class Image_WriterParameters extends NativeObject {
    Image_WriterParameters(long pointer) {
        super(pointer, VelmorImageJNI::delete_Image_WriterParameters);
    }

    /** New settings: 1024 x 1024, opaque black, PMI off. */
    public Image_WriterParameters() {
        this(created(VelmorImageJNI.new_Image_WriterParameters(), "velmor::Image_WriterParameters"));
    }

    public long Width() {
        try (Use self = use()) {
            return VelmorImageJNI.Image_WriterParameters_Width(self.pointer, this);
        }
    }

    public void SetWidth(long width) {
        try (Use self = use()) {
            VelmorImageJNI.Image_WriterParameters_SetWidth(self.pointer, this, width);
        }
    }

    public long Height() {
        try (Use self = use()) {
            return VelmorImageJNI.Image_WriterParameters_Height(self.pointer, this);
        }
    }

    public void SetHeight(long height) {
        try (Use self = use()) {
            VelmorImageJNI.Image_WriterParameters_SetHeight(self.pointer, this, height);
        }
    }

    /** A new copy of the background colour, owned by the caller. */
    public ModelData_Color BackgroundColor() {
        try (Use self = use()) {
            long color = VelmorImageJNI.Image_WriterParameters_BackgroundColor(self.pointer, this);
            return new ModelData_Color(created(color, "velmor::ModelData_Color"));
        }
    }

    /** Copies the colour; null throws NullPointerException and changes nothing. */
    public void SetBackgroundColor(ModelData_Color color) {
        try (Use self = use(); Use other = useOf(color)) {
            VelmorImageJNI.Image_WriterParameters_SetBackgroundColor(self.pointer, this, other.pointer,
                                                                     color);
        }
    }

    /** Whether PMI graphics are drawn and the PMI saved view's camera used. */
    public boolean ShowPMI() {
        try (Use self = use()) {
            return VelmorImageJNI.Image_WriterParameters_ShowPMI(self.pointer, this);
        }
    }

    public void SetShowPMI(boolean show) {
        try (Use self = use()) {
            VelmorImageJNI.Image_WriterParameters_SetShowPMI(self.pointer, this, show);
        }
    }
}
