#!/bin/sh
# The compiler launcher: runs one compile through ccache. Usage: cached-compile.sh <ccache> <compiler> <args...>
#
# A precompiled header is hundreds of megabytes, and ccache would hash it whole for every source that uses
# it (about two seconds each, hit or miss). So each one built gets a checksum of its contents beside it
# (<header>.gch.sum), which ccache hashes instead. The old checksum is removed first: should the compile
# fail, ccache finds none and hashes the header itself.
# The sloppiness lets ccache cache sources compiled against a precompiled header at all. In depend mode a
# miss takes its includes from the compiler's dependency file instead of running the preprocessor first.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=1
export CCACHE_DEPEND=1
ccache=$1
shift

output=
previous=
for arg in "$@"; do
    [ "$previous" = -o ] && output=$arg
    previous=$arg
done

case "$output" in
    *.gch)
        rm -f "$output.sum"
        "$ccache" "$@" || exit
        sum=$(sha256sum < "$output") || exit
        printf '%s\n' "${sum%% *}" > "$output.sum.tmp" && mv "$output.sum.tmp" "$output.sum" ;;
    *)
        exec "$ccache" "$@" ;;
esac
