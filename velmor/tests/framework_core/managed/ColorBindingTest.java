import velmor.VelmorCoreJNI;

// Exercises the colour binding from Java; exits non-zero on the first failure.
public class ColorBindingTest {
    static void check(boolean condition, String what) {
        if (!condition) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    static void expectThrows(Class<? extends Throwable> type, Runnable action, String what) {
        try {
            action.run();
        } catch (Throwable t) {
            check(type.isInstance(t), what + " threw " + t);
            return;
        }
        check(false, what + " did not throw");
    }

    public static void main(String[] args) {
        System.load(args[0]);

        long color = VelmorCoreJNI.new_ModelData_Color();
        check(color != 0, "new colour");
        check(VelmorCoreJNI.ModelData_Color_Value(color, null, 3) == 1.0f, "default alpha is 1");
        VelmorCoreJNI.ModelData_Color_SetValue(color, null, 1, 0.5f);
        check(VelmorCoreJNI.ModelData_Color_Value(color, null, 1) == 0.5f, "green reads back");

        expectThrows(IndexOutOfBoundsException.class,
                () -> VelmorCoreJNI.ModelData_Color_SetValue(color, null, 4, 1.0f), "index 4");
        expectThrows(NullPointerException.class,
                () -> VelmorCoreJNI.ModelData_Color_Value(0, null, 0), "null colour");

        VelmorCoreJNI.delete_ModelData_Color(color);
        VelmorCoreJNI.delete_ModelData_Color(0);
        System.out.println("colour binding: ok");
    }
}
