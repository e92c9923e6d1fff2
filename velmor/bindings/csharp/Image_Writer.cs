using System;
using System.Runtime.InteropServices;

namespace velmor {

/// Writer of BMP, JPEG and PNG pictures. TransferFile renders a CAD file
/// with the current parameters and keeps the picture; WriteFile saves it
/// (the extension chooses the format) as often as wanted. Each writer may
/// run on its own thread; one writer serves one caller at a time. Dispose
/// while another thread is inside a call releases the writer when that
/// call returns.
public class Image_Writer : NativeObject {
    internal Image_Writer(IntPtr pointer, bool owns)
        : base(pointer, owns, VelmorImagePINVOKE.CSharp_velmor_delete_Image_Writer) {}

    /// New writer with new default parameters.
    public Image_Writer()
        : this(VelmorImagePINVOKE.Created(VelmorImagePINVOKE.CSharp_velmor_new_Image_Writer(),
                                          "velmor::Image_Writer"),
               true) {}

    /// A new handle sharing the writer's settings: changes made through it
    /// apply to the writer's next transfer. Disposing it leaves the writer
    /// untouched.
    public Image_WriterParameters Parameters() {
        IntPtr parameters = VelmorImagePINVOKE.CSharp_velmor_Image_Writer_Parameters(Self());
        return new Image_WriterParameters(
            VelmorImagePINVOKE.Created(parameters, "velmor::Image_WriterParameters"), true);
    }

    /// The writer shares the given settings from now on; the caller keeps
    /// its object. Null throws ArgumentNullException and changes nothing.
    public void SetParameters(Image_WriterParameters parameters) {
        VelmorImagePINVOKE.CSharp_velmor_Image_Writer_SetParameters(Self(), PointerOf(parameters));
        VelmorImagePINVOKE.PendingException.ThrowIfAny();
    }

    /// Reads a CAD file (STEP, IGES, BREP, STL) and renders it. False when
    /// no picture could be grabbed; an unreadable file throws IOException,
    /// a path holding a NUL character ArgumentException.
    public bool TransferFile(string path) {
        uint result = VelmorImagePINVOKE.CSharp_velmor_Image_Writer_TransferFile(
            Self(), path, path == null ? 0 : path.Length);
        VelmorImagePINVOKE.PendingException.ThrowIfAny();
        return result != 0;
    }

    /// Saves the picture of the last transfer. False when there is none or
    /// the file cannot be written; a path holding a NUL character throws
    /// ArgumentException and touches no file.
    public bool WriteFile(string path) {
        uint result = VelmorImagePINVOKE.CSharp_velmor_Image_Writer_WriteFile(
            Self(), path, path == null ? 0 : path.Length);
        VelmorImagePINVOKE.PendingException.ThrowIfAny();
        return result != 0;
    }
}

}
