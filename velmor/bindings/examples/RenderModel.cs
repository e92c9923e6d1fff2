using System;
using velmor;

// Renders a CAD file to a picture through the C# proxies of VelmorImage.
// Usage: mono RenderModel.exe <model> <picture.png|.jpg|.bmp> [width height]
static class RenderModel {
    static int Main(string[] args) {
        if (args.Length != 2 && args.Length != 4) {
            Console.Error.WriteLine("usage: RenderModel <model> <picture> [width height]");
            return 2;
        }
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters())
        using (var background = new ModelData_Color(0.95f, 0.96f, 0.97f)) {
            if (args.Length == 4) {
                parameters.SetWidth(uint.Parse(args[2]));
                parameters.SetHeight(uint.Parse(args[3]));
            }
            parameters.SetBackgroundColor(background);
            if (!writer.TransferFile(args[0]) || !writer.WriteFile(args[1])) {
                Console.Error.WriteLine("RenderModel: " + args[0] + " could not be rendered to " + args[1]);
                return 1;
            }
        }
        Console.WriteLine("RenderModel: wrote " + args[1]);
        return 0;
    }
}
