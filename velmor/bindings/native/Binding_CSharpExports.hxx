// Flat exports for C# callers (platform invoke). Object arguments and
// results are raw pointers to 16-byte objects on the framework heap; sizes
// and booleans cross as unsigned 32-bit values.
#ifndef VELMOR_BINDING_CSHARPEXPORTS_HXX
#define VELMOR_BINDING_CSHARPEXPORTS_HXX

#include <Image_Macros.hxx>

extern "C" {

VELMOR_IMAGE_EXPORT void* CSharp_velmor_new_Image_WriterParameters();
VELMOR_IMAGE_EXPORT void CSharp_velmor_delete_Image_WriterParameters(void* parameters);
VELMOR_IMAGE_EXPORT unsigned int CSharp_velmor_Image_WriterParameters_Width(void* self);
VELMOR_IMAGE_EXPORT void CSharp_velmor_Image_WriterParameters_SetWidth(void* self,
                                                                       unsigned int width);
VELMOR_IMAGE_EXPORT unsigned int CSharp_velmor_Image_WriterParameters_Height(void* self);
VELMOR_IMAGE_EXPORT void CSharp_velmor_Image_WriterParameters_SetHeight(void* self,
                                                                        unsigned int height);
VELMOR_IMAGE_EXPORT void* CSharp_velmor_Image_WriterParameters_BackgroundColor(void* self);
VELMOR_IMAGE_EXPORT void CSharp_velmor_Image_WriterParameters_SetBackgroundColor(void* self,
                                                                                 void* color);
VELMOR_IMAGE_EXPORT unsigned int CSharp_velmor_Image_WriterParameters_ShowPMI(void* self);
VELMOR_IMAGE_EXPORT void CSharp_velmor_Image_WriterParameters_SetShowPMI(void* self,
                                                                         unsigned int show);
VELMOR_IMAGE_EXPORT void* CSharp_velmor_Image_WriterParameters_SWIGUpcast(void* parameters);

VELMOR_IMAGE_EXPORT void* CSharp_velmor_new_Image_Writer();
VELMOR_IMAGE_EXPORT void CSharp_velmor_delete_Image_Writer(void* writer);
VELMOR_IMAGE_EXPORT void* CSharp_velmor_Image_Writer_Parameters(void* self);
VELMOR_IMAGE_EXPORT void CSharp_velmor_Image_Writer_SetParameters(void* self, void* parameters);
VELMOR_IMAGE_EXPORT void* CSharp_velmor_Image_Writer_SWIGUpcast(void* writer);

/// Reads a CAD file (STEP, IGES, BREP, STL; zero-terminated UTF-16 path of
/// length units) into a new model and transfers it: 1 when the writer
/// grabbed a picture, else 0. A file that cannot be read raises the I/O
/// exception with the reader's reason; a path with a NUL inside (shorter
/// than length) raises the argument exception and touches no file.
VELMOR_IMAGE_EXPORT unsigned int
CSharp_velmor_Image_Writer_TransferFile(void* self, const char16_t* path, int length);
/// Saves the writer's picture (path as for TransferFile, format by
/// extension): 1 on success, 0 when there is no picture or the file cannot
/// be written.
VELMOR_IMAGE_EXPORT unsigned int
CSharp_velmor_Image_Writer_WriteFile(void* self, const char16_t* path, int length);

} // extern "C"

#endif
