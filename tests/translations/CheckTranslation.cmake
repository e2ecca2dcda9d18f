# cmake -DLUPDATE=... -DTS_FILE=... -DSOURCE_DIR=... -DWORK_DIR=...
#       "-DDIRS=front|session|..." "-DOPTIONS=<lupdate's options, |-separated>" -P CheckTranslation.cmake
# Fails, naming the texts, when the .ts file is not complete for the sources
# of the folders in DIRS, read with lupdate's options as update_translations
# gives them.
get_filename_component(name ${TS_FILE} NAME)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/${name})
file(COPY_FILE ${TS_FILE} ${copy})
string(REPLACE "|" ";" options "${OPTIONS}")
string(REPLACE "|" ";" dirs "${DIRS}")
list(TRANSFORM dirs PREPEND ${SOURCE_DIR}/)
execute_process(
  COMMAND ${LUPDATE} -I ${SOURCE_DIR} ${options} ${dirs} -ts ${copy}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
# lupdate's own complaints (a tr() it cannot place in a context) are faults too.
if(output MATCHES "(Qualifying with unknown|Cannot invoke|Discarding unconsumed)")
  message(FATAL_ERROR "lupdate warned:\n${output}")
endif()

file(READ ${TS_FILE} shipped)
file(READ ${copy} updated)
set(problems "")

string(REGEX MATCHALL "<message>" shipped_messages "${shipped}")
string(REGEX MATCHALL "<message>" updated_messages "${updated}")
list(LENGTH shipped_messages shipped_count)
list(LENGTH updated_messages updated_count)
if(NOT shipped_count EQUAL updated_count)
  string(APPEND problems "  ${shipped_count} texts in ${name}, ${updated_count} in the sources "
    "(run the update_translations target)\n")
endif()

# Message by message: unfinished entries, placeholders and mnemonics.
# (CMake's expressions have no lazy repetition: the file is cut into a list
# after each message, its own semicolons hidden first.)
string(REPLACE ";" "<semicolon>" updated "${updated}")
string(REPLACE "[" "<bracket>" updated "${updated}")
string(REPLACE "</message>" "</message>;" pieces "${updated}")
set(messages "")
foreach(piece IN LISTS pieces)
  string(FIND "${piece}" "<message>" start)
  if(start GREATER_EQUAL 0)
    string(SUBSTRING "${piece}" ${start} -1 message)
    list(APPEND messages "${message}")
  endif()
endforeach()
foreach(message IN LISTS messages)
  string(REGEX MATCH "<source>(.*)</source>" _ "${message}")
  set(source "${CMAKE_MATCH_1}")
  if(message MATCHES "type=\"(unfinished|vanished|obsolete)\"")
    string(APPEND problems "  ${CMAKE_MATCH_1}: ${source}\n")
    continue()
  endif()
  string(REGEX MATCH "<translation>(.*)</translation>" _ "${message}")
  set(translation "${CMAKE_MATCH_1}")
  if(translation STREQUAL "")
    string(APPEND problems "  untranslated: ${source}\n")
    continue()
  endif()
  string(REGEX MATCHALL "%[1-9]" source_places "${source}")
  string(REGEX MATCHALL "%[1-9]" translated_places "${translation}")
  list(REMOVE_DUPLICATES source_places)
  list(REMOVE_DUPLICATES translated_places)
  list(SORT source_places)
  list(SORT translated_places)
  if(NOT source_places STREQUAL translated_places)
    string(APPEND problems "  placeholders differ: ${source} -> ${translation}\n")
  endif()
  # A mnemonic is "&amp;" (its semicolon hidden) before a letter or digit;
  # "&amp;&amp;" is a plain "&".
  string(REGEX MATCHALL "&amp<semicolon>[^&< ]" source_keys "${source}")
  string(REGEX MATCHALL "&amp<semicolon>[^&< ]" translated_keys "${translation}")
  list(LENGTH source_keys source_key_count)
  list(LENGTH translated_keys translated_key_count)
  if(NOT source_key_count EQUAL translated_key_count)
    string(APPEND problems "  mnemonics differ: ${source} -> ${translation}\n")
  endif()
endforeach()

if(problems)
  string(REPLACE "<semicolon>" ";" problems "${problems}")
  string(REPLACE "<bracket>" "[" problems "${problems}")
  message(FATAL_ERROR "${name} is not complete:\n${problems}")
endif()
list(LENGTH messages checked)
message(STATUS "${name}: ${checked} texts, all translated")
