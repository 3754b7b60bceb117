# Writes version.txt beside the program: cmake -DOUT=<file> -DVERSION=<a.b.c.d.e> -P writeversion.cmake
# The file is rewritten only when its text changes, so an unchanged build stays up to date.
string(TIMESTAMP RELEASE_DATE "%Y%m%d" UTC)
set(TEXT "[info]
appname=ULP
version=V${VERSION}
releasedate=${RELEASE_DATE}
email=support@example.invalid
homepage=https://www.example.invalid/
updatable=false
")
if(EXISTS "${OUT}")
    file(READ "${OUT}" OLD)
endif()
if(NOT OLD STREQUAL TEXT)
    file(WRITE "${OUT}" "${TEXT}")
endif()
