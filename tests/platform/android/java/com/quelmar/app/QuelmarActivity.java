package com.quelmar.app;

import android.app.Activity;

/**
 * A stand-in for the app's activity holder, for the JNI tests: current() answers the activity in front,
 * which a test sets, clears or makes refuse every intent.
 */
public final class QuelmarActivity {
    private static Activity current = new Activity();

    private QuelmarActivity() {}

    public static synchronized Activity current() {
        return current;
    }

    /** Test side: a fresh activity in front (or none), and the intents it started. */
    public static synchronized void reset(boolean present, boolean refusing) {
        current = present ? new Activity() : null;
        if (current != null) current.setRefusing(refusing);
    }

    public static synchronized String[] started() {
        return current == null ? new String[0] : current.started();
    }
}
