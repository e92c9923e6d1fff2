package velmor;

/**
 * Test-only: a native call that stays inside native code until the test
 * lets it go (libVelmorImageBindingTestSupport), made on a proxy's object
 * the way every proxy method makes its calls, so the test can delete the
 * proxy while the call is using the object.
 */
public final class BindingRace {
    private BindingRace() {}

    /** Holds a call on writer's object; returns the framework heap's live count at its end. */
    public static long holdCallOn(Image_Writer writer) {
        try (NativeObject.Use self = writer.use()) {
            return holdCall(self.pointer);
        }
    }

    public static native boolean isHolding();

    public static native void proceed();

    private static native long holdCall(long writer);
}
