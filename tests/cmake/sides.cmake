# How darvo_sides sorts a folder into rules and forms, and which form files hold SQL, on the
# folder tests/fixtures/sides/src/demo. Run as: cmake -DDARVO_QT_DIR=<Qt's include folder> -P
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${root}/cmake/darvo.cmake)
set(CMAKE_SOURCE_DIR ${root}/tests/fixtures/sides)

# Run again by expect_stop below on a folder whose sorting must stop.
if(DEFINED SIDES_CASE)
  darvo_sides(${SIDES_CASE} FALSE rules forms)
  return()
endif()

function(expect what actual expected)
  set(names "")
  foreach(f IN LISTS actual)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR}/src/demo ${f})
    list(APPEND names ${path})
  endforeach()
  list(SORT names)
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(SEND_ERROR "${what}: ${names}\n  expected: ${expected}")
  endif()
endfunction()

# Without Qt Gui a file painting with it is a form; a header naming QWidget goes with its source,
# and a file including it follows; SQL is fine in a rule.
darvo_sides(demo FALSE rules forms)
expect("rules" "${rules}" "rules/plain_rule.h;rules/plain_rule.cpp")
expect("forms" "${forms}" "forms/named_form.h;forms/named_form.cpp;forms/uses_form.cpp;painting.h;\
sql_form.cpp;report_rows.h;report_rows.cpp")

# With Qt Gui the painting is a rule.
darvo_sides(demo TRUE rules forms)
expect("rules with GUI" "${rules}" "rules/plain_rule.h;rules/plain_rule.cpp;painting.h")

# A rule that pulled in a widget header for one helper is a form, and its SQL is found.
darvo_files_with_sql(sql ${forms})
string(REGEX REPLACE ":[^;]*" "" files "${sql}")
if(NOT files STREQUAL "src/demo/sql_form.cpp;src/demo/report_rows.cpp" AND
   NOT files STREQUAL "src/demo/report_rows.cpp;src/demo/sql_form.cpp")
  message(SEND_ERROR "forms with SQL: ${sql}")
endif()

# A misplaced file stops the configure with a message naming it (and what it includes): a form's
# header that includes no widget header, and a rule that includes one.
function(expect_stop folder file what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DDARVO_QT_DIR=${DARVO_QT_DIR} -DSIDES_CASE=${folder}
                          -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "src/${folder}/${file}" named)
  string(FIND "${out}" "${what}" told)
  if(code EQUAL 0)
    message(SEND_ERROR "${folder}: sorted with ${file} misplaced")
  elseif(named EQUAL -1 OR told EQUAL -1)
    message(SEND_ERROR "${folder}: stopped without naming ${file} and ${what}:\n${out}")
  endif()
endfunction()
expect_stop(form_without_widgets list_form.h "list_form.cpp")
expect_stop(rule_with_widgets order_print.cpp "<QWidget>")
