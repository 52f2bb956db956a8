package com.pelko.lib;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

// A stand-in for the native library's bridge class in the JNI tests: the same static methods with the
// same signatures, each recorded with its arguments, answering what the test configured. The test reads
// the record back through the Test* helpers. Started by a host it does not control (the bridge checker),
// it takes its answers from the system property quelmar.double.results ("IsOnline=true,
// GetRemoteConfigIntValue=42") and, with quelmar.double.echo=true, prints each call to standard error.
public final class AndroidBridge {
    private static final class Call {
        final String name;
        final String[] arguments;

        Call(String name, String[] arguments) {
            this.name = name;
            this.arguments = arguments;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, Boolean> booleanResults = new HashMap<>();
    private static final Map<String, Integer> intResults = new HashMap<>();
    private static final Set<String> throwingMethods = new HashSet<>();
    private static Thread callbackThread;
    private static final boolean echo = Boolean.getBoolean("quelmar.double.echo");

    static {
        TestReset();
    }

    private AndroidBridge() {}

    // The way back into the app.
    public static native void nativeDeliverCallback(String objectName, String methodName, String payload);

    private static synchronized void record(String name, Object... arguments) {
        String[] texts = new String[arguments.length];
        for (int i = 0; i < arguments.length; i++) {
            texts[i] = arguments[i] == null ? null : String.valueOf(arguments[i]);
        }
        calls.add(new Call(name, texts));
        if (echo) System.err.println("double called " + name + "(" + String.join(", ", texts) + ")");
        if (throwingMethods.contains(name)) {
            throw new IllegalStateException("thrown by the test double in " + name);
        }
    }

    private static synchronized boolean booleanResult(String name) {
        return booleanResults.getOrDefault(name, false);
    }

    private static synchronized int intResult(String name) {
        return intResults.getOrDefault(name, 0);
    }

    // The contract's methods.

    public static void LogEvent(String eventName, String json) { record("LogEvent", eventName, json); }

    public static boolean IsInterAdsAvailable() {
        record("IsInterAdsAvailable");
        return booleanResult("IsInterAdsAvailable");
    }

    public static void ShowInterAds(int requestCode) { record("ShowInterAds", requestCode); }

    public static void ShowBanner() { record("ShowBanner"); }

    public static void ShowMRECT() { record("ShowMRECT"); }

    public static void HideAllBannerAds() { record("HideAllBannerAds"); }

    public static void HideAllRectAds() { record("HideAllRectAds"); }

    public static void EnableResumeAds() { record("EnableResumeAds"); }

    public static int GetRemoteConfigIntValue(String key) {
        record("GetRemoteConfigIntValue", key);
        return intResult("GetRemoteConfigIntValue");
    }

    public static boolean GetRemoteConfigBoolValue(String key) {
        record("GetRemoteConfigBoolValue", key);
        return booleanResult("GetRemoteConfigBoolValue");
    }

    public static void OpenInternetSetting() { record("OpenInternetSetting"); }

    public static void ActiveFlashLight() { record("ActiveFlashLight"); }

    public static void Vibrate(long durationInMs) { record("Vibrate", durationInMs); }

    public static boolean IsOnline() {
        record("IsOnline");
        return booleanResult("IsOnline");
    }

    public static void DisableAdsInter() { record("DisableAdsInter"); }

    public static void EnableAdsInter() { record("EnableAdsInter"); }

    public static void LoadOpenAppAds() { record("LoadOpenAppAds"); }

    public static void ShowOpenAppAds() { record("ShowOpenAppAds"); }

    public static boolean IsOpenAppAdsAvailable() {
        record("IsOpenAppAdsAvailable");
        return booleanResult("IsOpenAppAdsAvailable");
    }

    public static boolean IsConsentFlowFinish() {
        record("IsConsentFlowFinish");
        return booleanResult("IsConsentFlowFinish");
    }

    public static boolean AdMobCanRequestAds() {
        record("AdMobCanRequestAds");
        return booleanResult("AdMobCanRequestAds");
    }

    public static void ShowNativeAdVerySmall(int pos) { record("ShowNativeAdVerySmall", pos); }

    public static void HideNativeAdVerySmall() { record("HideNativeAdVerySmall"); }

    public static void ShowNativeAdCollapsible(int pos) { record("ShowNativeAdCollapsible", pos); }

    public static void ShowNativeAdMedium(int pos) { record("ShowNativeAdMedium", pos); }

    public static void HideAllNativeAds() { record("HideAllNativeAds"); }

    public static int GetNativeAdLayoutHeightPx(int adType) {
        record("GetNativeAdLayoutHeightPx", adType);
        return intResult("GetNativeAdLayoutHeightPx");
    }

    public static void SetFreeMedium(boolean isFree) { record("SetFreeMedium", isFree); }

    public static boolean IsNativeAdReady(int adType) {
        record("IsNativeAdReady", adType);
        return booleanResult("IsNativeAdReady");
    }

    public static void SetAdDisplayPlacement(String placement) { record("SetAdDisplayPlacement", placement); }

    public static void SetInterDisplayCount(int count, int session, int rd, int adInter) {
        record("SetInterDisplayCount", count, session, rd, adInter);
    }

    public static void SetNativeDisplayCount(int count, int session, int rd, int adInter) {
        record("SetNativeDisplayCount", count, session, rd, adInter);
    }

    // Test helpers.

    public static synchronized void TestReset() {
        calls.clear();
        booleanResults.clear();
        intResults.clear();
        throwingMethods.clear();
        String results = System.getProperty("quelmar.double.results", "");
        for (String entry : results.split(",")) {
            int equals = entry.indexOf('=');
            if (equals <= 0) continue;
            String method = entry.substring(0, equals).trim();
            String value = entry.substring(equals + 1).trim();
            if (value.equals("true") || value.equals("false")) {
                booleanResults.put(method, Boolean.parseBoolean(value));
            } else {
                intResults.put(method, Integer.parseInt(value));
            }
        }
    }

    public static synchronized void TestSetBooleanResult(String method, boolean value) {
        booleanResults.put(method, value);
    }

    public static synchronized void TestSetIntResult(String method, int value) { intResults.put(method, value); }

    // The named method records its call and then throws.
    public static synchronized void TestSetThrowing(String method) { throwingMethods.add(method); }

    public static synchronized int TestCallCount() { return calls.size(); }

    public static synchronized String TestCallName(int index) { return calls.get(index).name; }

    public static synchronized String[] TestCallArguments(int index) { return calls.get(index).arguments.clone(); }

    // The code points of one recorded argument as "U+0041 U+1F600", so the test sees what Java holds
    // rather than a copy that went back through the same conversion.
    public static synchronized String TestArgumentCodePoints(int index, int argument) {
        String text = calls.get(index).arguments[argument];
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(codePoint -> {
            if (out.length() > 0) out.append(' ');
            out.append(String.format("U+%04X", codePoint));
        });
        return out.toString();
    }

    // Sends each (method, payload) pair to objectName through nativeDeliverCallback, in order, from a
    // new Java thread. A null entry is sent as a null string.
    public static synchronized void TestStartCallbackThread(String objectName, String[] methods, String[] payloads) {
        callbackThread = new Thread(() -> {
            for (int i = 0; i < methods.length; i++) {
                nativeDeliverCallback(objectName, methods[i], payloads[i]);
            }
        }, "pelko-callbacks");
        callbackThread.start();
    }

    public static void TestJoinCallbackThread() throws InterruptedException {
        Thread thread;
        synchronized (AndroidBridge.class) {
            thread = callbackThread;
        }
        if (thread != null) thread.join();
    }
}
