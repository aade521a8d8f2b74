# Run at build time for one subsystem library: fails when one of its sources includes a header of the
# shell, which a subsystem must never use. Arguments: -DSUBSYSTEM=<name> -DSOURCES=<a;b;c> -DSTAMP=<file>.
set(_faults "")
foreach(_file IN LISTS SOURCES)
  file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]shell/")
  foreach(_line IN LISTS _lines)
    string(APPEND _faults "\n  ${_file}: ${_line}")
  endforeach()
endforeach()
if(_faults)
  message(FATAL_ERROR "${SUBSYSTEM} includes shell/, which a subsystem may not use "
                      "(open other windows by name through ui::Windows):${_faults}")
endif()
file(TOUCH "${STAMP}")
