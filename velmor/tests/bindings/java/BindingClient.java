import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.Base64;
import velmor.BindingRace;
import velmor.Image_Writer;
import velmor.Image_WriterParameters;
import velmor.ModelData_Color;
import velmor.VelmorImageJNI;

// A Java program using the VelmorImage proxies as a customer would, plus a
// few raw native calls where the proxies deliberately offer nothing. The
// first failed check is printed and ends the run with status 1.
public class BindingClient {
    interface Action {
        void run() throws Exception;
    }

    static void check(boolean condition, String what) {
        if (!condition) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    static void expect(Class<? extends Throwable> type, String message, Action action, String what) {
        try {
            action.run();
        } catch (Throwable t) {
            check(t.getClass() == type, what + ": threw " + t);
            if (message != null) {
                check(message.equals(t.getMessage()), what + ": message was \"" + t.getMessage() + "\"");
            }
            return;
        }
        check(false, what + ": nothing thrown");
    }

    static void defaults() {
        try (Image_WriterParameters parameters = new Image_WriterParameters();
             ModelData_Color color = parameters.BackgroundColor()) {
            check(parameters.Width() == 1024 && parameters.Height() == 1024, "default size 1024 x 1024");
            check(!parameters.ShowPMI(), "PMI off by default");
            check(color.Value(0) == 0 && color.Value(1) == 0 && color.Value(2) == 0 && color.Value(3) == 1,
                  "default background opaque black");
        }
    }

    static void sizesAndFlags() {
        try (Image_WriterParameters parameters = new Image_WriterParameters()) {
            parameters.SetWidth(800);
            check(parameters.Width() == 800, "width 800 round trip");
            parameters.SetWidth(-1);
            check(parameters.Width() == -1, "width -1 (largest unsigned) round trip");
            parameters.SetHeight((1L << 32) + 7);
            check(parameters.Height() == (1L << 32) + 7, "height 2^32 + 7 keeps all 64 bits");
            parameters.SetShowPMI(true);
            check(parameters.ShowPMI(), "PMI on");
            parameters.SetShowPMI(false);
            check(!parameters.ShowPMI(), "PMI off again");
        }
    }

    static void colours() {
        try (Image_WriterParameters parameters = new Image_WriterParameters();
             ModelData_Color red = new ModelData_Color(1, 0, 0, 1)) {
            parameters.SetBackgroundColor(red);
            try (ModelData_Color copy = parameters.BackgroundColor()) {
                check(copy.Value(0) == 1 && copy.Value(3) == 1, "background colour round trip");
                copy.SetValue(0, 0);
            }
            try (ModelData_Color again = parameters.BackgroundColor()) {
                check(again.Value(0) == 1, "fetched colour is a copy");
            }
            expect(NullPointerException.class, "velmor::ModelData_Color const & reference is null",
                   () -> parameters.SetBackgroundColor(null), "null colour");
            try (ModelData_Color after = parameters.BackgroundColor()) {
                check(after.Value(0) == 1, "null colour leaves the background unchanged");
            }
        }
    }

    static void sharedParameters() {
        try (Image_Writer writer = new Image_Writer()) {
            try (Image_WriterParameters fetched = writer.Parameters()) {
                fetched.SetWidth(123);
            }
            try (Image_WriterParameters again = writer.Parameters()) {
                check(again.Width() == 123, "fetched parameters change the writer's settings");
            }
            try (Image_WriterParameters own = new Image_WriterParameters()) {
                own.SetWidth(640);
                writer.SetParameters(own);
            }
            try (Image_WriterParameters current = writer.Parameters()) {
                check(current.Width() == 640, "writer keeps parameters the caller deleted");
                expect(NullPointerException.class, "velmor::Image_WriterParameters & reference is null",
                       () -> writer.SetParameters(null), "null parameters");
                check(current.Width() == 640, "null parameters leave the writer's settings unchanged");
            }
        }
    }

    static void lifetimes() {
        long start = BindingTestSupport.liveAllocations();
        for (int i = 0; i < 3; ++i) {
            Image_Writer writer = new Image_Writer();
            Image_WriterParameters fetched = writer.Parameters();
            ModelData_Color color = fetched.BackgroundColor();
            writer.delete();
            fetched.SetHeight(5);
            fetched.delete();
            color.delete();
            color.delete();
        }
        check(BindingTestSupport.liveAllocations() == start,
              "create/delete cycles leave the framework heap as it was");
        VelmorImageJNI.delete_Image_Writer(0);
        VelmorImageJNI.delete_Image_WriterParameters(0);
        Image_WriterParameters deleted = new Image_WriterParameters();
        deleted.delete();
        expect(IllegalStateException.class, null, () -> deleted.Width(), "deleted proxy refuses calls");

        long raw = VelmorImageJNI.new_Image_Writer();
        check(VelmorImageJNI.Image_Writer_SWIGUpcast(raw) == raw, "writer upcast keeps the handle");
        VelmorImageJNI.delete_Image_Writer(raw);
    }

    static void render(String model, File folder) throws Exception {
        File png = new File(folder, "model.png");
        File bmp = new File(folder, "model.bmp");
        try (Image_Writer writer = new Image_Writer();
             Image_WriterParameters parameters = writer.Parameters();
             ModelData_Color background = new ModelData_Color(0, 0, 1, 1)) {
            check(!writer.WriteFile(png.getPath()) && !png.exists(), "no picture before a transfer");
            parameters.SetWidth(200);
            parameters.SetHeight(120);
            parameters.SetBackgroundColor(background);
            check(writer.TransferFile(model), "transfer of " + model);
            check(writer.WriteFile(png.getPath()), "PNG written");
            BufferedImage picture = ImageIO.read(png);
            check(picture != null, "PNG decodes");
            check(picture.getWidth() == 200 && picture.getHeight() == 120,
                  "PNG is 200 x 120, was " + picture.getWidth() + " x " + picture.getHeight());
            check((picture.getRGB(0, 0) & 0xFFFFFF) == 0x0000FF, "corner pixel is the blue background");

            // Settings changed through the fetched object apply to the next transfer.
            parameters.SetWidth(160);
            check(writer.TransferFile(model), "second transfer");
            check(writer.WriteFile(bmp.getPath()), "BMP written");
            BufferedImage second = ImageIO.read(bmp);
            check(second != null && second.getWidth() == 160 && second.getHeight() == 120, "BMP is 160 x 120");

            // Paths outside ASCII reach the importer and the image file intact.
            File accented = new File(folder, "modèle-ü.brep");
            java.nio.file.Files.copy(new File(model).toPath(), accented.toPath());
            check(writer.TransferFile(accented.getPath()), "transfer of a model with a non-ASCII name");
            File accentedPicture = new File(folder, "bild-ä.png");
            check(writer.WriteFile(accentedPicture.getPath()) && accentedPicture.exists(),
                  "picture with a non-ASCII name written under that name");

            expect(IOException.class, null,
                   () -> writer.TransferFile(new File(folder, "missing.step").getPath()), "unreadable model file");
            expect(NullPointerException.class, "path is null", () -> writer.TransferFile(null), "null model path");
        }
    }

    // Pixels in the blue of the saved view's annotation (nothing else in the
    // picture is blue).
    static int bluePixels(File png) throws Exception {
        BufferedImage picture = ImageIO.read(png);
        check(picture != null, "PMI picture decodes");
        int blue = 0;
        for (int y = 0; y < picture.getHeight(); ++y) {
            for (int x = 0; x < picture.getWidth(); ++x) {
                int rgb = picture.getRGB(x, y);
                blue += (rgb & 0xFF) > 128 && ((rgb >> 8) & 0xFF) < 77 && ((rgb >> 16) & 0xFF) < 77 ? 1 : 0;
            }
        }
        return blue;
    }

    // A STEP file with one saved view and a blue annotation: the annotation is
    // drawn only with PMI on.
    static void pmiView(String model, File folder) throws Exception {
        File png = new File(folder, "pmi.png");
        try (Image_Writer writer = new Image_Writer();
             Image_WriterParameters parameters = writer.Parameters();
             ModelData_Color white = new ModelData_Color(1, 1, 1, 1)) {
            parameters.SetWidth(200);
            parameters.SetHeight(150);
            parameters.SetBackgroundColor(white);
            parameters.SetShowPMI(true);
            check(writer.TransferFile(model), "transfer of " + model + " with PMI");
            check(writer.WriteFile(png.getPath()), "PMI picture written");
            check(bluePixels(png) > 20, "the annotation shows with PMI on");
            parameters.SetShowPMI(false);
            check(writer.TransferFile(model), "transfer of " + model + " without PMI");
            check(writer.WriteFile(png.getPath()), "picture without PMI written");
            check(bluePixels(png) == 0, "no annotation with PMI off");
        }
    }

    // delete() while another thread is inside a call: the writer lives until
    // that call returns, then goes. The held call is a native test double
    // made on the writer's object the way every proxy method makes its calls.
    static void deleteDuringACall() throws Exception {
        Image_Writer writer = new Image_Writer();
        long alive = BindingTestSupport.liveAllocations();
        long[] seenByTheCall = {-1};
        Thread call = new Thread(() -> seenByTheCall[0] = BindingRace.holdCallOn(writer));
        // A failed check ends the program; the held call must not keep it alive.
        call.setDaemon(true);
        call.start();
        while (!BindingRace.isHolding()) {
            Thread.sleep(1);
        }
        writer.delete();
        long whileHeld = BindingTestSupport.liveAllocations();
        boolean refused = false;
        try {
            writer.Parameters();
        } catch (IllegalStateException e) {
            refused = true;
        }
        BindingRace.proceed();
        call.join();
        check(writer.isDeleted() && refused, "a writer deleted during a call refuses new calls");
        check(whileHeld == alive && seenByTheCall[0] == alive, "the writer outlives the call that uses it");
        check(BindingTestSupport.liveAllocations() < alive, "the writer goes when that call returns");
    }

    // Real transfers deleted at different moments: nothing crashes, every
    // transfer either runs to its end or is refused.
    static void deleteRacesTransfer(String model) throws Exception {
        for (int round = 0; round < 6; ++round) {
            Image_Writer writer = new Image_Writer();
            try (Image_WriterParameters parameters = writer.Parameters()) {
                parameters.SetWidth(64);
                parameters.SetHeight(48);
            }
            Throwable[] failure = {null};
            Thread call = new Thread(() -> {
                try {
                    writer.TransferFile(model);
                } catch (IllegalStateException e) {
                    // deleted before the call began
                } catch (Throwable t) {
                    failure[0] = t;
                }
            });
            call.start();
            Thread.sleep(round * 20L);
            writer.delete();
            call.join();
            check(failure[0] == null, "transfer raced by delete(): " + failure[0]);
        }
    }

    // Eight threads, each with its own writer, render models of every format
    // at once; each picture equals the one rendered alone.
    static void eightWritersAtOnce(String[] models, File folder) throws Exception {
        byte[][] expected = new byte[models.length][];
        for (int m = 0; m < models.length; ++m) {
            expected[m] = renderAlone(models[m], new File(folder, "alone-" + m + ".png"));
        }
        String[] failures = new String[8];
        Thread[] threads = new Thread[8];
        for (int t = 0; t < threads.length; ++t) {
            final int index = t;
            threads[t] = new Thread(() -> {
                try {
                    for (int round = 0; round < 2; ++round) {
                        int m = (index + round) % models.length;
                        File png = new File(folder, "thread-" + index + "-" + round + ".png");
                        if (!Arrays.equals(renderAlone(models[m], png), expected[m])) {
                            failures[index] = png + " differs from the picture of " + models[m] + " rendered alone";
                        }
                    }
                } catch (Throwable e) {
                    failures[index] = e.toString();
                }
            });
        }
        for (Thread thread : threads) {
            thread.start();
        }
        for (Thread thread : threads) {
            thread.join();
        }
        for (String failure : failures) {
            check(failure == null, "eight writers at once: " + failure);
        }
    }

    static byte[] renderAlone(String model, File png) throws Exception {
        try (Image_Writer writer = new Image_Writer(); Image_WriterParameters parameters = writer.Parameters()) {
            parameters.SetWidth(160);
            parameters.SetHeight(120);
            if (!writer.TransferFile(model) || !writer.WriteFile(png.getPath())) {
                throw new IOException("cannot render " + model + " into " + png);
            }
        }
        return Files.readAllBytes(png.toPath());
    }

    // Arguments every binding refuses, one named row each: the call throws,
    // and no file is read or touched.
    static final class RefusedRow {
        final String name;
        final Action call;
        final Class<? extends Throwable> exception;
        final String message;

        RefusedRow(String name, Action call, Class<? extends Throwable> exception, String message) {
            this.name = name;
            this.call = call;
            this.exception = exception;
            this.message = message;
        }
    }

    static void setBackground(Image_WriterParameters parameters, float r, float g, float b, float a) {
        try (ModelData_Color colour = new ModelData_Color(r, g, b, a)) {
            parameters.SetBackgroundColor(colour);
        }
    }

    static String noColour(String components) {
        return "the background colour (" + components + ") is not a colour: each component must be a number from 0 to 1";
    }

    static void refusedArguments(String model, File folder) throws Exception {
        File victim = new File(folder, "victim.step");
        Files.write(victim.toPath(), "model".getBytes("UTF-8"));
        File picture = new File(folder, "picture.png");
        try (Image_Writer writer = new Image_Writer(); Image_WriterParameters parameters = writer.Parameters()) {
            parameters.SetWidth(16);
            parameters.SetHeight(16);
            check(writer.TransferFile(model), "transfer before the refused arguments");
            RefusedRow[] rows = {
                new RefusedRow("WriteFile with a NUL before the extension",
                               () -> writer.WriteFile(victim.getPath() + "\0.png"),
                               IllegalArgumentException.class, "path contains a NUL character"),
                new RefusedRow("WriteFile with a NUL at the end", () -> writer.WriteFile(picture.getPath() + "\0"),
                               IllegalArgumentException.class, "path contains a NUL character"),
                new RefusedRow("TransferFile with a NUL before a second extension",
                               () -> writer.TransferFile(model + "\0.step"),
                               IllegalArgumentException.class, "path contains a NUL character"),
                new RefusedRow("NaN background", () -> setBackground(parameters, Float.NaN, 0, 0, 1),
                               IllegalArgumentException.class, noColour("nan, 0, 0, 1")),
                new RefusedRow("infinite background alpha",
                               () -> setBackground(parameters, 0, 0, 0, Float.POSITIVE_INFINITY),
                               IllegalArgumentException.class, noColour("0, 0, 0, inf")),
                new RefusedRow("background above one", () -> setBackground(parameters, 0, 2, 0, 1),
                               IllegalArgumentException.class, noColour("0, 2, 0, 1")),
            };
            for (RefusedRow row : rows) {
                expect(row.exception, row.message, row.call, row.name);
            }
            try (ModelData_Color kept = parameters.BackgroundColor()) {
                check(kept.Value(0) == 0 && kept.Value(1) == 0 && kept.Value(2) == 0 && kept.Value(3) == 1,
                      "a refused background leaves the background as it was");
            }
        }
        check(new String(Files.readAllBytes(victim.toPath()), "UTF-8").equals("model"),
              "a refused name leaves victim.step as it was");
        check(!picture.exists(), "a refused name writes no picture");
    }

    static File write(File folder, String name, String text) throws Exception {
        File file = new File(folder, name);
        Files.write(file.toPath(), text.getBytes("UTF-8"));
        return file;
    }

    static final String GLTF_HEAD = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],";

    // One triangle whose index accessor claims 2147483647 indices in a 6-byte view.
    static String hugeIndexCount() {
        ByteBuffer bytes = ByteBuffer.allocate(42).order(ByteOrder.LITTLE_ENDIAN);
        for (float value : new float[] {0, 0, 0, 1, 0, 0, 0, 1, 0}) {
            bytes.putFloat(value);
        }
        bytes.putShort((short)0).putShort((short)1).putShort((short)2);
        return GLTF_HEAD + "\"nodes\":[{\"mesh\":0}],"
            + "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
            + "\"buffers\":[{\"byteLength\":42,\"uri\":\"data:application/octet-stream;base64,"
            + Base64.getEncoder().encodeToString(bytes.array()) + "\"}],"
            + "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
            + "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
            + "\"min\":[0,0,0],\"max\":[1,1,0]},"
            + "{\"bufferView\":1,\"componentType\":5123,\"count\":2147483647,\"type\":\"SCALAR\"}]}";
    }

    // Model files an attacker could hand over reach the importer through the
    // binding: a huge OBJ face is drawn; node cycles, nesting 100,000 deep and
    // an index count far beyond its bytes are refused with an IOException; the
    // process lives on. A textured glTF shows its texture (the die's dark pips).
    static void hostileAndTexturedModels(String textured, File folder) throws Exception {
        StringBuilder obj = new StringBuilder();
        int corners = 3000;
        for (int i = 0; i < corners; ++i) {
            double angle = 2 * Math.PI * i / corners;
            obj.append("v ").append(Math.cos(angle)).append(' ').append(Math.sin(angle)).append(" 0\n");
        }
        obj.append('f');
        for (int i = 1; i <= corners; ++i) {
            obj.append(' ').append(i);
        }
        File bigFace = write(folder, "big-face.obj", obj.append('\n').toString());
        StringBuilder chain = new StringBuilder(GLTF_HEAD + "\"nodes\":[");
        int depth = 100000;
        for (int i = 0; i < depth; ++i) {
            chain.append(i > 0 ? "," : "").append(i + 1 < depth ? "{\"children\":[" + (i + 1) + "]}" : "{}");
        }
        File[] refused = {
            write(folder, "self-child.gltf", GLTF_HEAD + "\"nodes\":[{\"children\":[0]}]}"),
            write(folder, "deep.gltf", chain.append("]}").toString()),
            write(folder, "huge-count.gltf", hugeIndexCount()),
        };
        File png = new File(folder, "textured.png");
        try (Image_Writer writer = new Image_Writer();
             Image_WriterParameters parameters = writer.Parameters();
             ModelData_Color white = new ModelData_Color(1, 1, 1, 1)) {
            parameters.SetWidth(64);
            parameters.SetHeight(64);
            parameters.SetBackgroundColor(white);
            check(writer.TransferFile(bigFace.getPath()), "a face of 3000 corners is drawn");
            for (File model : refused) {
                expect(IOException.class, null, () -> writer.TransferFile(model.getPath()), model.getName() + " is refused");
            }
            check(writer.TransferFile(textured), "transfer of the textured " + textured);
            check(writer.WriteFile(png.getPath()), "textured picture written");
        }
        BufferedImage picture = ImageIO.read(png);
        int dark = 0;
        for (int y = 0; y < picture.getHeight(); ++y) {
            for (int x = 0; x < picture.getWidth(); ++x) {
                int rgb = picture.getRGB(x, y);
                dark += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 200 ? 1 : 0;
            }
        }
        check(dark > 5, "the texture's dark pips show, " + dark + " dark pixels");
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        defaults();
        sizesAndFlags();
        colours();
        sharedParameters();
        lifetimes();
        render(args[1], new File(args[2]));
        pmiView(args[3], new File(args[2]));
        refusedArguments(args[1], new File(args[2]));
        hostileAndTexturedModels(System.getenv("VELMOR_TEXTURED_MODEL"), new File(args[2]));
        deleteDuringACall();
        deleteRacesTransfer(args[1]);
        eightWritersAtOnce(Arrays.copyOfRange(args, 4, args.length), new File(args[2]));
        System.out.println("Java binding client: ok");
    }
}

// Test-only native helper (libVelmorImageBindingTestSupport).
class BindingTestSupport {
    static native long liveAllocations();
}
