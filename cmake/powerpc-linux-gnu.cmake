# The device: 32-bit big-endian PowerPC, Debian's cross compiler. Libraries
# for it are looked up under DORVANE_SYSROOT (tools/sysroot-powerpc builds
# one) and the cross compiler's own folder, never on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc-linux-gnu)
set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)
# The compiler checks read this file again, in this process: the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DORVANE_SYSROOT)
set(CMAKE_FIND_ROOT_PATH ${DORVANE_SYSROOT} /usr/powerpc-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the device's .pc files only, and roots the paths they
# give in the sysroot, which holds the libraries as a device's / would.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${DORVANE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${DORVANE_SYSROOT}/usr/lib/pkgconfig:${DORVANE_SYSROOT}/usr/share/pkgconfig")
