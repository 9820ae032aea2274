package com.common.android.jni;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in that lacks "refreshDCIM", one of the methods the native bridge looks up: the bridge
 * must refuse every operation. Everything else matches the complete stand-in.
 */
public class STSystemFunction {
    private final String storagePath;
    private final File assetRoot;
    private final List<String> alerts = new ArrayList<>();
    private final List<String> refreshedFiles = new ArrayList<>();
    private int moreGameRequests;
    private int newsBlasts;

    public STSystemFunction(String storagePath, String assetRoot) {
        this.storagePath = storagePath;
        this.assetRoot = new File(assetRoot);
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public void sendMailByIntent(String subject, String body) {}

    public void popAlertDialog(String text) {
        alerts.add(text);
    }

    public void makeToast(String text) {}

    public void showMoreGame() {
        ++moreGameRequests;
    }

    public void go2MarketDetail(String packageName) {}

    public void rating() {}

    public void contactUs() {}

    public void sendEmailAndAssetPic(String subject, String body, String asset) {}

    public void sendEmailAndFilePic(String subject, String body, String file) {}

    public String getSdCardPath() {
        return storagePath;
    }

    public boolean checkNetworkAvailable() {
        return false;
    }

    public boolean isTabletAvailable() {
        return false;
    }

    public float densityScale() {
        return 1.0f;
    }

    public void newsBlast() {
        ++newsBlasts;
    }

    public int listAssetFiles(String folder) {
        File[] files = new File(assetRoot, folder).listFiles(File::isFile);
        return files == null ? 0 : files.length;
    }

    public List<String> alerts() {
        return alerts;
    }

    public List<String> refreshedFiles() {
        return refreshedFiles;
    }

    public int moreGameRequests() {
        return moreGameRequests;
    }

    public int newsBlasts() {
        return newsBlasts;
    }
}
