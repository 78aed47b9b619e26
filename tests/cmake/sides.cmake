# How darvo_sides sorts a folder into rules and forms, and which form files hold SQL, on the
# folder tests/fixtures/sides/src/demo; and that a misplaced file stops it, on the folders
# form_without_widgets, rule_with_widgets and painting. Run as:
# cmake -DDARVO_QT_DIR=<Qt's include folder> -P
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${root}/cmake/darvo.cmake)
set(CMAKE_SOURCE_DIR ${root}/tests/fixtures/sides)
# As the configure notes them before the subsystems: db a library of rules, ui one of forms.
darvo_home(db rules)
darvo_home(ui forms)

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

# A form is a file that includes a widget header (a form's header too: uses_form.cpp) or names a
# widget class (named_form.h); SQL is fine in a rule.
darvo_sides(demo FALSE rules forms)
expect("rules" "${rules}" "rules/plain_rule.h;rules/plain_rule.cpp")
expect("forms" "${forms}" "forms/named_form.h;forms/named_form.cpp;forms/uses_form.cpp;sql_form.cpp")

# The forms' SQL is found, after spaces too.
darvo_files_with_sql(sql ${forms})
string(REGEX REPLACE ":[^;]*" "" files "${sql}")
list(SORT files)
if(NOT files STREQUAL "src/demo/forms/named_form.cpp;src/demo/sql_form.cpp")
  message(SEND_ERROR "forms with SQL: ${sql}")
endif()

# Where the rules link Qt Gui, a file painting with it is a rule.
darvo_sides(painting TRUE rules forms)
if(NOT rules MATCHES "painting/painting.h$" OR forms)
  message(SEND_ERROR "painting with Qt Gui: rules ${rules}, forms ${forms}")
endif()

# A misplaced file stops the configure with a message naming it (and what it includes): a form's
# header that includes no widget header, a rule that includes one, and a rule that paints where
# the rules do not link Qt Gui.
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
expect_stop(painting painting.h "<QColor>")
