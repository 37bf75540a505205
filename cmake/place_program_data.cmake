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

# A database is placed only where no journal lies beside it. A program
# stopped while it wrote leaves its write-ahead log (or rollback journal)
# beside the file, and the engine would take it for the new file's own at the
# first opening, writing the old shop's changes into the delivered database.
# Such a journal is kept under another name, for whoever needs what it holds.
function(set_aside_stale_journals database)
  string(TIMESTAMP stamp "%Y%m%d-%H%M%S")
  foreach(suffix -wal -shm -journal)
    set(journal "${database}${suffix}")
    if(EXISTS "${journal}" OR IS_SYMLINK "${journal}")
      set(aside "${journal}.stale-${stamp}")
      file(RENAME "${journal}" "${aside}")
      message(WARNING "${journal} lay beside no database: a program stopped while it wrote left it. "
        "It is kept as ${aside}, so that the delivered database placed here does not take it for its own.")
    endif()
  endforeach()
endfunction()

set(database "${FOLDER}/data/data.mdb")
if(NOT EXISTS "${database}" AND NOT IS_SYMLINK "${database}")
  set_aside_stale_journals("${database}")
endif()
place_missing("${FRESH}" "${database}")
file(GLOB_RECURSE templates RELATIVE "${TEMPLATES}" "${TEMPLATES}/*")
foreach(template IN LISTS templates)
  place_missing("${TEMPLATES}/${template}" "${FOLDER}/data/${template}")
endforeach()
