package android.content;

import android.net.Uri;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the phone's Intent, for the JNI tests: the constants and the few methods the app's share
 * sheet and browser use, and a description of what was put in.
 */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    private final String action;
    private final Uri data;
    private String type;
    private final List<String> extras = new ArrayList<>();

    public Intent(String action) {
        this(action, null);
    }

    public Intent(String action, Uri data) {
        this.action = action;
        this.data = data;
    }

    public Intent setType(String type) {
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.add(name + "=" + value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.extras.add("title=" + title);
        chooser.extras.add("intent=" + target.describe());
        return chooser;
    }

    /** For example "android.intent.action.VIEW data=https://x type=null extras=[]". */
    public String describe() {
        return action + " data=" + data + " type=" + type + " extras=" + extras;
    }
}
