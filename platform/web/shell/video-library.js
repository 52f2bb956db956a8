// The browser's video element for the app's clips.
mergeInto(LibraryManager.library, {});
