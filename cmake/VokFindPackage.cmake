# vok_find_package(<package> [<version>] [<find_package options>] DEBIAN <debian package>...)
# find_package for what the build needs: when the package is missing the configure fails, naming
# the Debian packages to install, so nothing drops out of the build for want of it.
include_guard(GLOBAL)

macro(vok_find_package vok_fp_package)
  cmake_parse_arguments(vok_fp "" "" "DEBIAN" ${ARGN})
  find_package(${vok_fp_package} ${vok_fp_UNPARSED_ARGUMENTS} QUIET)
  if(NOT ${vok_fp_package}_FOUND)
    list(LENGTH vok_fp_DEBIAN vok_fp_count)
    list(JOIN vok_fp_DEBIAN " " vok_fp_names)
    if(vok_fp_count GREATER 1)
      set(vok_fp_names "packages ${vok_fp_names}")
    else()
      set(vok_fp_names "package ${vok_fp_names}")
    endif()
    message(FATAL_ERROR "${vok_fp_package} ${vok_fp_UNPARSED_ARGUMENTS} is missing: install the "
                        "Debian ${vok_fp_names} (scripts/setup.sh installs all the build needs)")
  endif()
endmacro()
