// The unit the precompiled-header owners compile; the header is what they build.
