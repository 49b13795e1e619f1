# Man pages made from an executable's own --help and --version by help2man
# at build time, so they never fall behind the program; installed, gzipped,
# to share/man/man1.
#
#   fernlow_man_page(TARGET "one-line description")
include(GNUInstallDirs)
find_program(FERNLOW_HELP2MAN help2man)

function(fernlow_man_page target description)
  if(NOT FERNLOW_HELP2MAN)
    message(WARNING "help2man not found: no man page for ${target} (Debian package help2man)")
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${FERNLOW_HELP2MAN} --no-info --no-discard-stderr --section 1 --name ${description}
            --output ${page} $<TARGET_FILE:${target}>
    COMMAND gzip -n -9 -f ${page}
    DEPENDS ${target}
    COMMENT "Man page of ${target}"
    VERBATIM)
  add_custom_target(${target}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
