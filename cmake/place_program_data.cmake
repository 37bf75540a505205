# cmake -DFRESH=<delivered data.mdb> -DTEMPLATES=<templates folder> -DFOLDER=<program folder> -P place_program_data.cmake
# Puts the delivered database and each default template into the program
# folder's data/ where it has none; what is there stays as it is.

function(place_missing source target)
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    return()
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  # Under another name first: a build stopped halfway leaves no partial
  # file under the real name for the next build to take as the shop's.
  file(COPY_FILE "${source}" "${target}.part")
  file(RENAME "${target}.part" "${target}")
  message(STATUS "Placed ${target}")
endfunction()

place_missing("${FRESH}" "${FOLDER}/data/data.mdb")
file(GLOB_RECURSE templates RELATIVE "${TEMPLATES}" "${TEMPLATES}/*")
foreach(template IN LISTS templates)
  place_missing("${TEMPLATES}/${template}" "${FOLDER}/data/${template}")
endforeach()
