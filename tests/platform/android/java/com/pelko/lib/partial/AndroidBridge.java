package com.pelko.lib.partial;

// An older build of the bridge class for the JNI tests: it lacks IsOnline and keeps one query that
// answers true, so a test sees both a missing method and a present one on the same bridge.
public final class AndroidBridge {
    private AndroidBridge() {}

    public static boolean IsInterAdsAvailable() { return true; }
}
