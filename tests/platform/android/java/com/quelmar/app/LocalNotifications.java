package com.quelmar.app;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

// A stand-in for the app's notification class in the JNI tests: the same static methods with the same
// signatures, each recorded with its arguments; channels and bookings are kept in memory as the
// notification manager would keep them. The test reads the record back through the Test* helpers.
public final class LocalNotifications {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> channels = new HashMap<>();
    private static final Map<Integer, Integer> statuses = new HashMap<>();
    private static final Set<String> throwingMethods = new HashSet<>();
    private static int nextId = 100;

    private LocalNotifications() {}

    private static synchronized void record(String name, Object... arguments) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < arguments.length; i++) {
            if (i > 0) line.append('|');
            line.append(arguments[i]);
        }
        calls.add(line.append(')').toString());
        if (throwingMethods.contains(name)) {
            throw new IllegalStateException("thrown by the test double in " + name);
        }
    }

    private static String quoted(String text) {
        return '"' + text.replace("\\", "\\\\").replace("\"", "\\\"") + '"';
    }

    public static synchronized String getChannel(String id) {
        record("getChannel", id);
        return channels.get(id);
    }

    public static synchronized void registerChannel(String id, String name, String description, int importance,
            boolean canBypassDnd, boolean canShowBadge, boolean enableLights, boolean enableVibration,
            int lockScreenVisibility) {
        record("registerChannel", id, name, description, importance, canBypassDnd, canShowBadge, enableLights,
                enableVibration, lockScreenVisibility);
        channels.put(id, "{\"id\":" + quoted(id) + ",\"name\":" + quoted(name) + ",\"description\":"
                + quoted(description) + "}");
    }

    public static synchronized int send(String channelId, String title, String text, String smallIcon,
            String largeIcon, int number, boolean autoCancel, boolean showInForeground, String fireTime) {
        record("send", channelId, title, text, smallIcon, largeIcon, number, autoCancel, showInForeground, fireTime);
        int id = nextId++;
        statuses.put(id, 2);
        return id;
    }

    public static synchronized void cancel(int id) {
        record("cancel", id);
        statuses.remove(id);
    }

    public static synchronized int status(int id) {
        record("status", id);
        return statuses.getOrDefault(id, 1);
    }

    // For the tests.

    public static synchronized String TestCalls() { return String.join("\n", calls); }

    public static synchronized void TestReset() {
        calls.clear();
        channels.clear();
        statuses.clear();
        throwingMethods.clear();
        nextId = 100;
    }

    public static synchronized void TestThrowIn(String method) { throwingMethods.add(method); }
}
