package bridgetest;

import com.common.android.jni.STSystemFunction;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * Loads the native bridge into this JVM, hands it a stand-in of the application's system
 * functions and drives it through the native hooks the way the game's scenes do.
 *
 * <p>Arguments: the native library, "complete" or "missing-method" (which stand-in was compiled
 * in), and a scratch folder.
 */
public final class BridgeTest {
    private static final String ICON_FOLDER = "content/makeup/eye/icon";
    private static int failures;

    static native void nativeCaptureLog();

    static native String nativeTakeLog();

    static native int nativeSaveToAlbum(int width, int height, String album);

    static native void nativePopAlertDialog(String text, int times);

    static native void nativeShowMoreGame();

    static native void nativeShowNewsBlast(int mode);

    static native int nativeListAssetFiles(String folder, int times);

    static native int nativeImgFileCount(String folder);

    public static void main(String[] args) throws IOException {
        System.load(new File(args[0]).getAbsolutePath());
        Path scratch = Path.of(args[2]);
        deleteTree(scratch);
        Path storage = Files.createDirectories(scratch.resolve("storage"));
        Path assets = makeAssets(scratch.resolve("assets"));
        STSystemFunction system = new STSystemFunction(storage.toString(), assets.toString());
        nativeCaptureLog();
        if (args[1].equals("complete")) {
            testCompleteStandIn(system, storage);
        } else {
            testMissingMethod(system, storage);
        }
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("bridge checks passed (" + args[1] + ")");
    }

    private static void testCompleteStandIn(STSystemFunction system, Path storage)
            throws IOException {
        nativePopAlertDialog("before init", 1);
        expectLog("before init", "E/from jni: SystemFunctionManager::popAlertDialog() failed!");
        check(system.alerts().isEmpty(), "an alert before init reached Java");

        system.nativeInit();
        String initLog = nativeTakeLog();
        check(initLog.contains("E/from jni: Java_com_common_android_jni_STSystemFunction_nativeInit"),
                "nativeInit did not log its name: " + initLog);
        check(!initLog.contains("Failed!"), "nativeInit failed with every method present: " + initLog);

        checkSavedPhoto(system, storage);
        checkFailedSave(system, storage);

        nativePopAlertDialog("Save Successfully!", 1);
        nativePopAlertDialog("保存失败", 1);
        nativePopAlertDialog("again", 64);
        check(system.alerts().size() == 66, "alerts recorded: " + system.alerts().size());
        check(system.alerts().get(0).equals("Save Successfully!")
                        && system.alerts().get(1).equals("保存失败"),
                "alert texts changed on the way: " + system.alerts().subList(0, 2));

        nativeShowMoreGame();
        nativeShowNewsBlast(0);
        check(system.moreGameRequests() == 1, "more-games requests: " + system.moreGameRequests());
        check(system.newsBlasts() == 1, "news blasts: " + system.newsBlasts());

        check(nativeListAssetFiles(ICON_FOLDER, 64) == 3, "icon files not counted as 3");
        check(nativeImgFileCount(ICON_FOLDER) == 3, "getImgFileCount did not count 3 icons");
        check(nativeListAssetFiles("content/makeup/none", 1) == 0, "a missing folder counted");

        system.nativeDestroy();
        nativeTakeLog();
        nativePopAlertDialog("after destroy", 1);
        expectLog("after destroy", "E/from jni: SystemFunctionManager::popAlertDialog() failed!");
        check(system.alerts().size() == 66, "an alert after destroy reached Java");
    }

    private static void checkSavedPhoto(STSystemFunction system, Path storage) throws IOException {
        check(nativeSaveToAlbum(64, 48, "Primvelle") == 1, "the save callback did not say true once");
        Path album = storage.resolve("Primvelle");
        List<Path> photos = listFiles(album);
        check(photos.size() == 1, "files in the album after one save: " + photos);
        if (photos.size() != 1)
            return;
        Path photo = photos.get(0);
        check(photo.getFileName().toString().matches("-?[0-9]+\\.jpg"), "photo name " + photo);
        check(system.refreshedFiles().equals(List.of(photo.toString())),
                "media index asked for " + system.refreshedFiles() + ", saved " + photo);
        BufferedImage decoded = ImageIO.read(photo.toFile());
        check(decoded != null && decoded.getWidth() == 64 && decoded.getHeight() == 48,
                "the photo is not a 64x48 JPEG");
        if (decoded == null)
            return;
        checkColor(decoded, 0, 0, 0, 0, 128);
        checkColor(decoded, 63, 0, 255, 0, 128);
        checkColor(decoded, 0, 47, 0, 255, 128);
    }

    private static void checkFailedSave(STSystemFunction system, Path storage) throws IOException {
        Files.writeString(storage.resolve("blocked"), "a file where the album folder should be");
        int refreshedBefore = system.refreshedFiles().size();
        check(nativeSaveToAlbum(16, 16, "blocked") == 0, "a save into a file did not fail once");
        check(system.refreshedFiles().size() == refreshedBefore, "a failed save was indexed");
        check(listFiles(storage).size() == 2, "a failed save left files: " + listFiles(storage));
        nativeTakeLog();
    }

    private static void testMissingMethod(STSystemFunction system, Path storage)
            throws IOException {
        system.nativeInit();
        expectLog("init", "E/from jni: get Method refreshDCIM id Failed!");

        check(nativeSaveToAlbum(16, 16, "Primvelle") == 0, "a save without a bridge did not fail");
        expectLog("save", "E/from jni: SystemFunctionManager::getSdCardPath() failed!");
        nativePopAlertDialog("Save Failed!", 1);
        expectLog("alert", "E/from jni: SystemFunctionManager::popAlertDialog() failed!");
        nativeShowMoreGame();
        expectLog("more games", "E/from jni: SystemFunctionManager::showMoreGame() failed!");
        nativeShowNewsBlast(0);
        expectLog("news blast", "E/from jni: SystemFunctionManager::newsBlast() failed!");
        check(nativeListAssetFiles(ICON_FOLDER, 1) == 0, "files counted without a bridge");
        expectLog("count", "E/from jni: SystemFunctionManager::listAssetFiles() failed!");

        check(system.alerts().isEmpty() && system.moreGameRequests() == 0
                        && system.newsBlasts() == 0,
                "an operation reached Java although init failed");
        check(listFiles(storage).isEmpty(), "files written without a bridge: " + listFiles(storage));
        system.nativeDestroy();
    }

    private static void expectLog(String step, String line) {
        String log = nativeTakeLog();
        check(log.contains(line + "\n"), step + ": expected \"" + line + "\" in the log:\n" + log);
    }

    private static void checkColor(BufferedImage image, int x, int y, int r, int g, int b) {
        int rgb = image.getRGB(x, y);
        int dr = Math.abs(((rgb >> 16) & 0xff) - r);
        int dg = Math.abs(((rgb >> 8) & 0xff) - g);
        int db = Math.abs((rgb & 0xff) - b);
        check(Math.max(dr, Math.max(dg, db)) <= 24,
                String.format("pixel (%d,%d) is #%06x, expected near (%d,%d,%d)", x, y,
                        rgb & 0xffffff, r, g, b));
    }

    private static void check(boolean condition, String message) {
        if (!condition) {
            ++failures;
            System.out.println("FAILED: " + message);
        }
    }

    private static Path makeAssets(Path root) throws IOException {
        Path icons = Files.createDirectories(root.resolve(ICON_FOLDER));
        for (int i = 1; i <= 3; ++i)
            Files.writeString(icons.resolve(i + ".png"), "icon");
        Files.createDirectories(icons.resolve("not_a_file"));
        return root;
    }

    private static List<Path> listFiles(Path folder) throws IOException {
        if (!Files.isDirectory(folder))
            return List.of();
        try (Stream<Path> entries = Files.list(folder)) {
            return entries.sorted().toList();
        }
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root))
            return;
        try (Stream<Path> entries = Files.walk(root)) {
            for (Path entry : entries.sorted(Comparator.reverseOrder()).toList())
                Files.delete(entry);
        }
    }
}
