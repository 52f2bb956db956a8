package com.pelko.lib.loaded;

/**
 * A stand-in for the bridge's class that only a class loader of its own can see, as an app's classes are
 * seen on a phone: a thread attached from native code finds it with FindClass nowhere.
 */
public final class AndroidBridge {
    private AndroidBridge() {}

    public static boolean IsOnline() {
        return true;
    }

    public static int GetRemoteConfigIntValue(String key) {
        return key.length();
    }
}
