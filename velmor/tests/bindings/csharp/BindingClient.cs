using System;
using System.Collections;
using System.Linq;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Threading;
using velmor;

// A C# program using the VelmorImage proxies as a customer would, plus a
// few raw calls where the proxies deliberately offer nothing. The first
// failed check is printed and ends the run with status 1.
static class BindingClient {
    [DllImport("VelmorImageBindingTestSupport", CallingConvention = CallingConvention.Cdecl)]
    static extern void BindingTest_SetWidth64(IntPtr parameters, ulong width);
    [DllImport("VelmorImageBindingTestSupport", CallingConvention = CallingConvention.Cdecl)]
    static extern ulong BindingTest_Width64(IntPtr parameters);
    [DllImport("VelmorImageBindingTestSupport", CallingConvention = CallingConvention.Cdecl)]
    static extern ulong BindingTest_HoldCall(SafeHandle writer);
    [DllImport("VelmorImageBindingTestSupport", CallingConvention = CallingConvention.Cdecl)]
    static extern int BindingTest_IsHolding();
    [DllImport("VelmorImageBindingTestSupport", CallingConvention = CallingConvention.Cdecl)]
    static extern void BindingTest_Proceed();
    [DllImport("VelmorCore", CallingConvention = CallingConvention.Cdecl)]
    static extern UIntPtr velmor_live_allocations();
    [DllImport("VelmorImage", CallingConvention = CallingConvention.Cdecl)]
    static extern void CSharp_velmor_delete_Image_Writer(IntPtr writer);
    [DllImport("VelmorImage", CallingConvention = CallingConvention.Cdecl)]
    static extern void CSharp_velmor_delete_Image_WriterParameters(IntPtr parameters);
    [DllImport("VelmorImage", CallingConvention = CallingConvention.Cdecl)]
    static extern IntPtr CSharp_velmor_Image_WriterParameters_SWIGUpcast(IntPtr parameters);
    [DllImport("VelmorImage", CallingConvention = CallingConvention.Cdecl)]
    static extern IntPtr CSharp_velmor_Image_Writer_SWIGUpcast(IntPtr writer);
    [DllImport("VelmorImage", CallingConvention = CallingConvention.Cdecl)]
    static extern void CSharp_velmor_Image_WriterParameters_SetShowPMI(IntPtr self, uint show);

    static void Check(bool condition, string what) {
        if (!condition) {
            Console.Error.WriteLine("FAILED: " + what);
            Environment.Exit(1);
        }
    }

    static void Expect<T>(Action action, string message, string what) where T : Exception {
        try {
            action();
        } catch (Exception e) {
            Check(e.GetType() == typeof(T), what + ": threw " + e.GetType().Name + " (" + e.Message + ")");
            if (message != null) {
                Check(e.Message == message, what + ": message was \"" + e.Message + "\"");
            }
            return;
        }
        Check(false, what + ": nothing thrown");
    }

    // The handle a proxy holds; the proxies keep it to themselves.
    static SafeHandle HandleOf(NativeObject proxy) {
        FieldInfo field = typeof(NativeObject).GetField("handle", BindingFlags.NonPublic | BindingFlags.Instance);
        return (SafeHandle)field.GetValue(proxy);
    }

    static IntPtr PointerOf(NativeObject proxy) {
        return HandleOf(proxy).DangerousGetHandle();
    }

    static long LiveAllocations() {
        return (long)velmor_live_allocations().ToUInt64();
    }

    static void Defaults() {
        using (var parameters = new Image_WriterParameters())
        using (ModelData_Color color = parameters.BackgroundColor()) {
            Check(parameters.Width() == 1024 && parameters.Height() == 1024, "default size 1024 x 1024");
            Check(!parameters.ShowPMI(), "PMI off by default");
            Check(color.Value(0) == 0 && color.Value(1) == 0 && color.Value(2) == 0 && color.Value(3) == 1,
                  "default background opaque black");
        }
    }

    static void SizesAndFlags() {
        using (var parameters = new Image_WriterParameters()) {
            parameters.SetWidth(800);
            Check(parameters.Width() == 800, "width 800 round trip");
            parameters.SetHeight(uint.MaxValue);
            Check(parameters.Height() == uint.MaxValue, "largest 32-bit height round trip");

            BindingTest_SetWidth64(PointerOf(parameters), (1UL << 32) + 7);
            Check(parameters.Width() == 7, "native width 2^32 + 7 reads back as 7");
            parameters.SetWidth(9);
            Check(BindingTest_Width64(PointerOf(parameters)) == 9, "setter zero-extends");

            parameters.SetShowPMI(true);
            Check(parameters.ShowPMI(), "PMI on");
            parameters.SetShowPMI(false);
            CSharp_velmor_Image_WriterParameters_SetShowPMI(PointerOf(parameters), 2);
            Check(parameters.ShowPMI(), "PMI flag set with 2 reads back as on");
            Check(CSharp_velmor_Image_WriterParameters_SWIGUpcast(PointerOf(parameters)) == PointerOf(parameters),
                  "parameters upcast keeps the address");
        }
        using (var writer = new Image_Writer()) {
            Check(CSharp_velmor_Image_Writer_SWIGUpcast(PointerOf(writer)) == PointerOf(writer),
                  "writer upcast keeps the address");
        }
    }

    static void Colours() {
        using (var parameters = new Image_WriterParameters())
        using (var red = new ModelData_Color(1, 0, 0, 1)) {
            parameters.SetBackgroundColor(red);
            using (ModelData_Color copy = parameters.BackgroundColor()) {
                Check(copy.Value(0) == 1 && copy.Value(3) == 1, "background colour round trip");
                copy.SetValue(0, 0);
            }
            using (ModelData_Color again = parameters.BackgroundColor()) {
                Check(again.Value(0) == 1, "fetched colour is a copy");
            }
            Expect<ArgumentNullException>(() => parameters.SetBackgroundColor(null),
                                          "velmor::ModelData_Color const & type is null", "null colour");
            using (ModelData_Color after = parameters.BackgroundColor()) {
                Check(after.Value(0) == 1, "null colour leaves the background unchanged");
            }
            Expect<ArgumentOutOfRangeException>(() => red.SetValue(4, 1), null, "colour index 4");
        }
    }

    static void SharedParameters() {
        using (var writer = new Image_Writer()) {
            using (Image_WriterParameters fetched = writer.Parameters()) {
                fetched.SetWidth(123);
            }
            using (Image_WriterParameters again = writer.Parameters()) {
                Check(again.Width() == 123, "fetched parameters change the writer's settings");
            }
            using (var own = new Image_WriterParameters()) {
                own.SetWidth(640);
                writer.SetParameters(own);
            }
            using (Image_WriterParameters current = writer.Parameters()) {
                Check(current.Width() == 640, "writer keeps parameters the caller deleted");
                Expect<ArgumentNullException>(() => writer.SetParameters(null),
                                              "velmor::Image_WriterParameters & type is null", "null parameters");
                Check(current.Width() == 640, "null parameters leave the writer's settings unchanged");
            }
        }
    }

    static void Lifetimes() {
        long start = LiveAllocations();
        for (int i = 0; i < 3; ++i) {
            var writer = new Image_Writer();
            Image_WriterParameters fetched = writer.Parameters();
            ModelData_Color color = fetched.BackgroundColor();
            writer.Dispose();
            fetched.SetHeight(5);
            fetched.Dispose();
            color.Dispose();
            color.Dispose();
        }
        Check(LiveAllocations() == start, "create/dispose cycles leave the framework heap as it was");
        CSharp_velmor_delete_Image_Writer(IntPtr.Zero);
        CSharp_velmor_delete_Image_WriterParameters(IntPtr.Zero);
        var disposed = new Image_WriterParameters();
        disposed.Dispose();
        Expect<ObjectDisposedException>(() => disposed.Width(), null, "disposed proxy refuses calls");
    }

    // Width and height from a PNG file's header.
    static void PngSize(string path, out int width, out int height) {
        byte[] bytes = File.ReadAllBytes(path);
        Check(bytes.Length > 24 && bytes[0] == 0x89 && bytes[1] == (byte)'P' && bytes[2] == (byte)'N' && bytes[3] == (byte)'G',
              path + " is a PNG file");
        width = (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
        height = (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23];
    }

    static void Render(string model, string folder) {
        string png = Path.Combine(folder, "model.png");
        string bmp = Path.Combine(folder, "model.bmp");
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters())
        using (var background = new ModelData_Color(0, 0, 1, 1)) {
            Check(!writer.WriteFile(png) && !File.Exists(png), "no picture before a transfer");
            parameters.SetWidth(200);
            parameters.SetHeight(120);
            parameters.SetBackgroundColor(background);
            Check(writer.TransferFile(model), "transfer of " + model);
            Check(writer.WriteFile(png), "PNG written");
            int width, height;
            PngSize(png, out width, out height);
            Check(width == 200 && height == 120, "PNG is 200 x 120, was " + width + " x " + height);

            // Settings changed through the fetched object apply to the next transfer.
            parameters.SetWidth(160);
            Check(writer.TransferFile(model), "second transfer");
            Check(writer.WriteFile(bmp), "BMP written");
            byte[] bytes = File.ReadAllBytes(bmp);
            Check(bytes[0] == (byte)'B' && bytes[1] == (byte)'M', "BMP signature");
            int bmpWidth = BitConverter.ToInt32(bytes, 18);
            int bmpHeight = Math.Abs(BitConverter.ToInt32(bytes, 22));
            Check(bmpWidth == 160 && bmpHeight == 120, "BMP is 160 x 120, was " + bmpWidth + " x " + bmpHeight);
            int offset = BitConverter.ToInt32(bytes, 10);
            // The first stored pixel (a corner) shows the blue background.
            Check(bytes[offset] > 200 && bytes[offset + 1] < 50 && bytes[offset + 2] < 50,
                  "corner pixel is the blue background");

            // Paths outside ASCII reach the importer and the image file intact.
            string accented = Path.Combine(folder, "modèle-ü.brep");
            File.Copy(model, accented);
            Check(writer.TransferFile(accented), "transfer of a model with a non-ASCII name");
            string accentedPicture = Path.Combine(folder, "bild-ä.png");
            Check(writer.WriteFile(accentedPicture) && File.Exists(accentedPicture),
                  "picture with a non-ASCII name written under that name");

            Expect<IOException>(() => writer.TransferFile(Path.Combine(folder, "missing.step")), null,
                                "unreadable model file");
            Expect<ArgumentNullException>(() => writer.TransferFile(null), "path is null", "null model path");
        }
    }

    // Pixels in the blue of the saved view's annotation in an uncompressed
    // 24-bit BMP (nothing else in the picture is blue).
    static int BluePixels(string bmp) {
        byte[] bytes = File.ReadAllBytes(bmp);
        int offset = BitConverter.ToInt32(bytes, 10);
        int width = BitConverter.ToInt32(bytes, 18);
        int height = Math.Abs(BitConverter.ToInt32(bytes, 22));
        Check(BitConverter.ToInt16(bytes, 28) == 24, "BMP has 24 bits per pixel");
        int rowBytes = (width * 3 + 3) & ~3;
        int blue = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int at = offset + y * rowBytes + x * 3;
                blue += bytes[at] > 128 && bytes[at + 1] < 77 && bytes[at + 2] < 77 ? 1 : 0;
            }
        }
        return blue;
    }

    // A STEP file with one saved view and a blue annotation: the annotation is
    // drawn only with PMI on.
    static void PmiView(string model, string folder) {
        string bmp = Path.Combine(folder, "pmi.bmp");
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters())
        using (var white = new ModelData_Color(1, 1, 1, 1)) {
            parameters.SetWidth(200);
            parameters.SetHeight(150);
            parameters.SetBackgroundColor(white);
            parameters.SetShowPMI(true);
            Check(writer.TransferFile(model), "transfer of " + model + " with PMI");
            Check(writer.WriteFile(bmp), "PMI picture written");
            Check(BluePixels(bmp) > 20, "the annotation shows with PMI on");
            parameters.SetShowPMI(false);
            Check(writer.TransferFile(model), "transfer of " + model + " without PMI");
            Check(writer.WriteFile(bmp), "picture without PMI written");
            Check(BluePixels(bmp) == 0, "no annotation with PMI off");
        }
    }

    // Dispose while another thread is inside a call: the writer lives until
    // that call returns, then goes. The held call is a native test double
    // that takes the writer's handle the way every export does.
    static void DisposeDuringACall() {
        var writer = new Image_Writer();
        long alive = LiveAllocations();
        ulong seenByTheCall = 0;
        var call = new Thread(() => { seenByTheCall = BindingTest_HoldCall(HandleOf(writer)); });
        // A failed check ends the program; the held call must not keep it alive.
        call.IsBackground = true;
        call.Start();
        while (BindingTest_IsHolding() == 0) {
            Thread.Sleep(1);
        }
        writer.Dispose();
        long whileHeld = LiveAllocations();
        bool refused = false;
        try {
            writer.Parameters();
        } catch (ObjectDisposedException) {
            refused = true;
        }
        BindingTest_Proceed();
        call.Join();
        Check(writer.IsDisposed && refused, "a writer disposed during a call refuses new calls");
        Check(whileHeld == alive && (long)seenByTheCall == alive,
              "the writer outlives the call that uses it");
        Check(LiveAllocations() < alive, "the writer goes when that call returns");
    }

    // Real transfers disposed at different moments: nothing crashes, every
    // transfer either runs to its end or is refused.
    static void DisposeRacesTransfer(string model) {
        for (int round = 0; round < 6; ++round) {
            var writer = new Image_Writer();
            using (Image_WriterParameters parameters = writer.Parameters()) {
                parameters.SetWidth(64);
                parameters.SetHeight(48);
            }
            Exception failure = null;
            var call = new Thread(() => {
                try {
                    writer.TransferFile(model);
                } catch (ObjectDisposedException) {
                } catch (Exception e) {
                    failure = e;
                }
            });
            call.Start();
            Thread.Sleep(round * 20);
            writer.Dispose();
            call.Join();
            Check(failure == null, "transfer raced by Dispose: " + failure);
        }
    }

    // Eight threads, each with its own writer, render models of every format
    // at once; each picture equals the one rendered alone.
    static void EightWritersAtOnce(string[] models, string folder) {
        var expected = new byte[models.Length][];
        for (int m = 0; m < models.Length; ++m) {
            expected[m] = RenderAlone(models[m], Path.Combine(folder, "alone-" + m + ".png"));
        }
        var failures = new string[8];
        var threads = new Thread[8];
        for (int t = 0; t < threads.Length; ++t) {
            int index = t;
            threads[t] = new Thread(() => {
                try {
                    for (int round = 0; round < 2; ++round) {
                        int m = (index + round) % models.Length;
                        string png = Path.Combine(folder, "thread-" + index + "-" + round + ".png");
                        byte[] bytes = RenderAlone(models[m], png);
                        if (!StructuralComparisons.StructuralEqualityComparer.Equals(bytes, expected[m])) {
                            failures[index] = png + " differs from the picture of " + models[m] + " rendered alone";
                        }
                    }
                } catch (Exception e) {
                    failures[index] = e.ToString();
                }
            });
        }
        foreach (Thread thread in threads) {
            thread.Start();
        }
        foreach (Thread thread in threads) {
            thread.Join();
        }
        foreach (string failure in failures) {
            Check(failure == null, "eight writers at once: " + failure);
        }
    }

    static byte[] RenderAlone(string model, string png) {
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters()) {
            parameters.SetWidth(160);
            parameters.SetHeight(120);
            if (!writer.TransferFile(model) || !writer.WriteFile(png)) {
                throw new Exception("cannot render " + model + " into " + png);
            }
        }
        return File.ReadAllBytes(png);
    }

    // Arguments every binding refuses, one named row each: the call throws,
    // and no file is read or touched.
    struct RefusedRow {
        public string Name;
        public Action Call;
        public Type Exception;
        public string Message;
        public RefusedRow(string name, Action call, Type exception, string message) {
            Name = name;
            Call = call;
            Exception = exception;
            Message = message;
        }
    }

    static void SetBackground(Image_WriterParameters parameters, float r, float g, float b, float a) {
        using (var colour = new ModelData_Color(r, g, b, a)) {
            parameters.SetBackgroundColor(colour);
        }
    }

    static string NoColour(string components) {
        return "the background colour (" + components + ") is not a colour: each component must be a number from 0 to 1";
    }

    static void RefusedArguments(string model, string folder) {
        string victim = Path.Combine(folder, "victim.step");
        File.WriteAllText(victim, "model");
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters()) {
            parameters.SetWidth(16);
            parameters.SetHeight(16);
            Check(writer.TransferFile(model), "transfer before the refused arguments");
            RefusedRow[] rows = {
                new RefusedRow("WriteFile with a NUL before the extension",
                               () => writer.WriteFile(victim + "\0.png"),
                               typeof(ArgumentException), "path contains a NUL character"),
                new RefusedRow("WriteFile with a NUL at the end",
                               () => writer.WriteFile(Path.Combine(folder, "picture.png") + "\0"),
                               typeof(ArgumentException), "path contains a NUL character"),
                new RefusedRow("TransferFile with a NUL before a second extension",
                               () => writer.TransferFile(model + "\0.step"),
                               typeof(ArgumentException), "path contains a NUL character"),
                new RefusedRow("NaN background",
                               () => SetBackground(parameters, float.NaN, 0, 0, 1),
                               typeof(ArgumentException), NoColour("nan, 0, 0, 1")),
                new RefusedRow("infinite background alpha",
                               () => SetBackground(parameters, 0, 0, 0, float.PositiveInfinity),
                               typeof(ArgumentException), NoColour("0, 0, 0, inf")),
                new RefusedRow("background above one",
                               () => SetBackground(parameters, 0, 2, 0, 1),
                               typeof(ArgumentException), NoColour("0, 2, 0, 1")),
            };
            foreach (RefusedRow row in rows) {
                try {
                    row.Call();
                    Check(false, row.Name + ": nothing thrown");
                } catch (Exception e) {
                    Check(e.GetType() == row.Exception, row.Name + ": threw " + e.GetType().Name + " (" + e.Message + ")");
                    Check(e.Message == row.Message, row.Name + ": message was \"" + e.Message + "\"");
                }
            }
            using (ModelData_Color kept = parameters.BackgroundColor()) {
                Check(kept.Value(0) == 0 && kept.Value(1) == 0 && kept.Value(2) == 0 && kept.Value(3) == 1,
                      "a refused background leaves the background as it was");
            }
        }
        Check(File.ReadAllText(victim) == "model", "a refused name leaves victim.step as it was");
        Check(!File.Exists(Path.Combine(folder, "picture.png")), "a refused name writes no picture");
    }

    const string GltfHead = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],";

    static string Write(string folder, string name, string text) {
        string path = Path.Combine(folder, name);
        File.WriteAllText(path, text);
        return path;
    }

    // One triangle whose index accessor claims 2147483647 indices in a 6-byte view.
    static string HugeIndexCount() {
        var bytes = new System.Collections.Generic.List<byte>();
        foreach (float value in new float[] { 0, 0, 0, 1, 0, 0, 0, 1, 0 }) {
            bytes.AddRange(BitConverter.GetBytes(value));
        }
        foreach (ushort index in new ushort[] { 0, 1, 2 }) {
            bytes.AddRange(BitConverter.GetBytes(index));
        }
        return GltfHead + "\"nodes\":[{\"mesh\":0}],"
            + "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
            + "\"buffers\":[{\"byteLength\":42,\"uri\":\"data:application/octet-stream;base64,"
            + Convert.ToBase64String(bytes.ToArray()) + "\"}],"
            + "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
            + "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
            + "\"min\":[0,0,0],\"max\":[1,1,0]},"
            + "{\"bufferView\":1,\"componentType\":5123,\"count\":2147483647,\"type\":\"SCALAR\"}]}";
    }

    // Model files an attacker could hand over reach the importer through the
    // binding: a huge OBJ face is drawn; node cycles, nesting 100,000 deep and
    // an index count far beyond its bytes are refused with an IOException; the
    // process lives on. A textured glTF renders.
    static void HostileAndTexturedModels(string textured, string folder) {
        var obj = new System.Text.StringBuilder();
        int corners = 3000;
        for (int i = 0; i < corners; ++i) {
            double angle = 2 * Math.PI * i / corners;
            obj.Append(FormattableString.Invariant($"v {Math.Cos(angle)} {Math.Sin(angle)} 0\n"));
        }
        obj.Append('f');
        for (int i = 1; i <= corners; ++i) {
            obj.Append(' ').Append(i);
        }
        string bigFace = Write(folder, "big-face.obj", obj.Append('\n').ToString());
        var chain = new System.Text.StringBuilder(GltfHead + "\"nodes\":[");
        int depth = 100000;
        for (int i = 0; i < depth; ++i) {
            chain.Append(i > 0 ? "," : "").Append(i + 1 < depth ? "{\"children\":[" + (i + 1) + "]}" : "{}");
        }
        string[] refused = {
            Write(folder, "self-child.gltf", GltfHead + "\"nodes\":[{\"children\":[0]}]}"),
            Write(folder, "deep.gltf", chain.Append("]}").ToString()),
            Write(folder, "huge-count.gltf", HugeIndexCount()),
        };
        string png = Path.Combine(folder, "textured.png");
        using (var writer = new Image_Writer())
        using (Image_WriterParameters parameters = writer.Parameters()) {
            parameters.SetWidth(64);
            parameters.SetHeight(64);
            Check(writer.TransferFile(bigFace), "a face of 3000 corners is drawn");
            foreach (string model in refused) {
                Expect<IOException>(() => writer.TransferFile(model), null, Path.GetFileName(model) + " is refused");
            }
            Check(writer.TransferFile(textured), "transfer of the textured " + textured);
            Check(writer.WriteFile(png), "textured picture written");
            int width, height;
            PngSize(png, out width, out height);
            Check(width == 64 && height == 64, "textured picture is 64 x 64");
        }
    }

    static int Main(string[] args) {
        Defaults();
        SizesAndFlags();
        Colours();
        SharedParameters();
        Lifetimes();
        Render(args[0], args[1]);
        PmiView(args[2], args[1]);
        RefusedArguments(args[0], args[1]);
        HostileAndTexturedModels(Environment.GetEnvironmentVariable("VELMOR_TEXTURED_MODEL"), args[1]);
        DisposeDuringACall();
        DisposeRacesTransfer(args[0]);
        EightWritersAtOnce(args.Skip(3).ToArray(), args[1]);
        Console.WriteLine("C# binding client: ok");
        return 0;
    }
}
