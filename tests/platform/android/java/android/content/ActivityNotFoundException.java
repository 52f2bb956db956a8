package android.content;

/** A stand-in for the phone's exception when no activity takes an intent, for the JNI tests. */
public class ActivityNotFoundException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public ActivityNotFoundException(String message) {
        super(message);
    }
}
