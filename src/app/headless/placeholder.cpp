// The headless driver lives in this folder.
