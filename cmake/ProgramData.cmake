# The program folder's data: the delivered database (data/data.mdb) and the
# default report templates (data/<folder>/). Once a shop works in the folder
# they are the shop's: its sales, and templates it may have changed. So the
# build makes the delivered database in the build tree and places it, and
# each template, only where the folder has none; a rebuild after schema.sql
# or make_database changed leaves what exists byte for byte. An existing
# shop reaches a new layout through the programs' own upgrade.
#
#   deliver_program_data(FOLDER <program folder> SCHEMA <schema.sql>
#                        TEMPLATES <templates folder> MAKE_DATABASE <target or program>)
# makes the target program_data.
set(PLACE_PROGRAM_DATA_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/place_program_data.cmake)
function(deliver_program_data)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "FOLDER;SCHEMA;TEMPLATES;MAKE_DATABASE" "")
  set(fresh_dir ${CMAKE_CURRENT_BINARY_DIR}/delivered)
  set(fresh ${fresh_dir}/data.mdb)
  add_custom_command(
    OUTPUT ${fresh}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fresh_dir}
    COMMAND ${arg_MAKE_DATABASE} ${arg_SCHEMA} ${fresh}
    DEPENDS ${arg_SCHEMA} ${arg_MAKE_DATABASE}
    COMMENT "Building the delivered database from schema.sql"
    VERBATIM)
  # No output: it runs at every build (a folder may have lost a file since),
  # and places only what is missing.
  add_custom_target(program_data ALL
    COMMAND ${CMAKE_COMMAND} -DFRESH=${fresh} -DTEMPLATES=${arg_TEMPLATES} -DFOLDER=${arg_FOLDER}
      -P ${PLACE_PROGRAM_DATA_SCRIPT}
    DEPENDS ${fresh}
    VERBATIM)
endfunction()
