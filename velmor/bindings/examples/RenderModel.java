import velmor.Image_Writer;
import velmor.Image_WriterParameters;
import velmor.ModelData_Color;

// Renders a CAD file to a picture through the Java proxies of VelmorImage.
// Usage: java -Djava.library.path=<lib dir> -cp velmor-image.jar:. RenderModel
//        <model> <picture.png|.jpg|.bmp> [width height]
public class RenderModel {
    public static void main(String[] args) throws Exception {
        if (args.length != 2 && args.length != 4) {
            System.err.println("usage: RenderModel <model> <picture> [width height]");
            System.exit(2);
        }
        try (Image_Writer writer = new Image_Writer();
             Image_WriterParameters parameters = writer.Parameters();
             ModelData_Color background = new ModelData_Color(0.95f, 0.96f, 0.97f, 1.0f)) {
            if (args.length == 4) {
                parameters.SetWidth(Long.parseLong(args[2]));
                parameters.SetHeight(Long.parseLong(args[3]));
            }
            parameters.SetBackgroundColor(background);
            if (!writer.TransferFile(args[0]) || !writer.WriteFile(args[1])) {
                System.err.println("RenderModel: " + args[0] + " could not be rendered to " + args[1]);
                System.exit(1);
            }
        }
        System.out.println("RenderModel: wrote " + args[1]);
    }
}
