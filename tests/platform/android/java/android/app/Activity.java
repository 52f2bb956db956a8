package android.app;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import java.util.ArrayList;
import java.util.List;

/** A stand-in for the phone's Activity, for the JNI tests: it records the intents it is asked to start. */
public class Activity {
    private final List<String> started = new ArrayList<>();
    private boolean refusing;

    public synchronized void startActivity(Intent intent) {
        if (refusing) throw new ActivityNotFoundException("no activity takes " + intent.describe());
        started.add(intent.describe());
    }

    public synchronized String[] started() {
        return started.toArray(new String[0]);
    }

    public synchronized void setRefusing(boolean refusing) {
        this.refusing = refusing;
    }
}
