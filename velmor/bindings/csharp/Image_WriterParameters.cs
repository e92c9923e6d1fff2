using System;
using System.Runtime.InteropServices;

namespace velmor {

/// Settings of the image writer: width and height in pixels, background
/// colour and PMI switch. Objects fetched from a writer share its settings:
/// a value set through one is seen by the writer at its next transfer.
public class Image_WriterParameters : NativeObject {
    internal Image_WriterParameters(IntPtr pointer, bool owns)
        : base(pointer, owns, VelmorImagePINVOKE.CSharp_velmor_delete_Image_WriterParameters) {}

    /// New settings: 1024 x 1024, opaque black, PMI off.
    public Image_WriterParameters()
        : this(VelmorImagePINVOKE.Created(
                   VelmorImagePINVOKE.CSharp_velmor_new_Image_WriterParameters(),
                   "velmor::Image_WriterParameters"),
               true) {}

    /// Low 32 bits of the width; 0 renders 1024 pixels.
    public uint Width() {
        return VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_Width(Self());
    }

    public void SetWidth(uint width) {
        VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_SetWidth(Self(), width);
    }

    /// Low 32 bits of the height; 0 renders 1024 pixels.
    public uint Height() {
        return VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_Height(Self());
    }

    public void SetHeight(uint height) {
        VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_SetHeight(Self(), height);
    }

    /// A new copy of the background colour, owned by the caller.
    public ModelData_Color BackgroundColor() {
        IntPtr color = VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_BackgroundColor(Self());
        return new ModelData_Color(VelmorImagePINVOKE.Created(color, "velmor::ModelData_Color"), true);
    }

    /// Copies the colour; null throws ArgumentNullException and changes nothing.
    public void SetBackgroundColor(ModelData_Color color) {
        VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_SetBackgroundColor(Self(), PointerOf(color));
        VelmorImagePINVOKE.PendingException.ThrowIfAny();
    }

    /// Whether PMI graphics are drawn and the PMI saved view's camera used.
    public bool ShowPMI() {
        return VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_ShowPMI(Self()) != 0;
    }

    public void SetShowPMI(bool show) {
        VelmorImagePINVOKE.CSharp_velmor_Image_WriterParameters_SetShowPMI(Self(), show ? 1u : 0u);
    }
}

}
