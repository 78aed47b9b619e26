# How darvo_sides sorts a folder into rules and forms, and which form files hold SQL, on the
# folder tests/fixtures/sides/src/demo; that a misplaced file stops it, on the folders
# form_without_widgets, rule_with_widgets and painting; and that a file whose side or test program
# differs from the committed list stops it, on the folders fleet and garage. Run as:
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

# Run again by expect_list below on a copy of the fixture (SIDES_TREE): the configure's sorting of
# the fleet and garage folders, of their tests with SIDES_WITH_TESTS, against the committed list.
if(DEFINED SIDES_TREE)
  set(CMAKE_SOURCE_DIR ${SIDES_TREE})
  set(CMAKE_BINARY_DIR ${SIDES_TREE}/build)
  set(DARVO_SIDES_LIST ${SIDES_TREE}/listed_sides.txt)
  darvo_sides(fleet FALSE rules forms)
  darvo_sides(garage FALSE rules forms)
  if(SIDES_WITH_TESTS)
    darvo_test_sides(garage rules forms)
  endif()
  darvo_write_sides()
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
# widget class (named_form.h), read as the compiler reads it: a widget header in quotes or by its
# file's own name, a declaration at any indentation or by Qt's macro. SQL is fine in a rule, and
# Qt Core headers in quotes leave it a rule.
darvo_sides(demo FALSE rules forms)
expect("rules" "${rules}" "rules/plain_rule.h;rules/plain_rule.cpp;rules/quoted_core.h")
expect("forms" "${forms}" "forms/named_form.h;forms/named_form.cpp;forms/uses_form.cpp;sql_form.cpp;\
forms/quoted_include.h;forms/lower_case_include.h;forms/indented_declaration.h;\
forms/forward_macro.h")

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

# The committed list (listed_sides.txt here) holds every file with its side and every test file
# with its program. A file whose side or program changed, a new file and a file gone stop the
# configure, each named with its listed and computed place (and, moved to the forms, the line that
# moved it); the command the message gives accepts the change, one line per file named.
# expect_list(<case> [WITH_TESTS] [APPEND <file> <line>] [WRITE <file> <text>] [REMOVE <file>]
#             [NAMES <text the message holds>...]): no NAMES, no stop.
set(fixture ${CMAKE_SOURCE_DIR})
set(work ${CMAKE_CURRENT_BINARY_DIR}/sides_tree)
function(run_tree withTests code out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DDARVO_QT_DIR=${DARVO_QT_DIR} -DSIDES_TREE=${work}
                          -DSIDES_WITH_TESTS=${withTests} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
                  RESULT_VARIABLE c OUTPUT_VARIABLE o ERROR_VARIABLE o)
  set(${code} ${c} PARENT_SCOPE)
  set(${out} "${o}" PARENT_SCOPE)
endfunction()
function(listed_lines out)
  file(STRINGS ${work}/listed_sides.txt lines REGEX "^[^#]")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()
function(expect_list case)
  cmake_parse_arguments(ARG "WITH_TESTS" "REMOVE" "APPEND;WRITE;NAMES" ${ARGN})
  file(REMOVE_RECURSE ${work})
  file(COPY ${fixture}/src ${fixture}/tests ${fixture}/listed_sides.txt DESTINATION ${work})
  if(ARG_APPEND)
    list(GET ARG_APPEND 0 file)
    list(GET ARG_APPEND 1 text)
    file(APPEND ${work}/${file} "${text}\n")
  endif()
  if(ARG_WRITE)
    list(GET ARG_WRITE 0 file)
    list(GET ARG_WRITE 1 text)
    file(WRITE ${work}/${file} "${text}\n")
  endif()
  if(ARG_REMOVE)
    file(REMOVE ${work}/${ARG_REMOVE})
  endif()
  set(withTests OFF)
  if(ARG_WITH_TESTS)
    set(withTests ON)
  endif()
  run_tree(${withTests} code out)
  if(NOT ARG_NAMES)
    if(NOT code EQUAL 0)
      message(SEND_ERROR "${case}: stopped on the list that holds:\n${out}")
    endif()
    return()
  endif()
  if(code EQUAL 0)
    list(JOIN ARG_NAMES "\n  " names)
    message(SEND_ERROR "${case}: sorted with no stop, where the list must name\n  ${names}")
    return()
  endif()
  set(missing "")
  foreach(text IN LISTS ARG_NAMES)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND missing "${text}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(SEND_ERROR "${case}: stopped without naming\n  ${missing}\n${out}")
    return()
  endif()
  # The way to accept it, as the message gives it: after it the list holds, and it changed in the
  # lines of the files named and nowhere else.
  if(NOT out MATCHES "\n +cp ([^ \n]+) ([^ \n]+)\n")
    message(SEND_ERROR "${case}: stopped without saying how to accept the change:\n${out}")
    return()
  endif()
  listed_lines(before)
  file(COPY_FILE ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  run_tree(${withTests} code out)
  if(NOT code EQUAL 0)
    message(SEND_ERROR "${case}: still stopped once accepted:\n${out}")
  endif()
  listed_lines(after)
  set(changed ${before} ${after})
  list(REMOVE_ITEM changed "")
  foreach(line IN LISTS before)
    if(line IN_LIST after)
      list(REMOVE_ITEM changed "${line}")
    endif()
  endforeach()
  list(TRANSFORM changed REPLACE " .*" "")
  list(REMOVE_DUPLICATES changed)
  list(SORT changed)
  set(named ${ARG_NAMES})
  list(TRANSFORM named REPLACE ":.*" "")
  list(SORT named)
  if(NOT changed STREQUAL named)
    message(SEND_ERROR "${case}: accepting changed the lines of ${changed}, not of ${named}")
  endif()
endfunction()

expect_list("the list as it is" WITH_TESTS)
# A widget header in a rule's header moves it, its source and its rules test.
expect_list("a rule header takes a widget" WITH_TESTS
  APPEND src/garage/vehicle_hold.h "#include <QWidget>"
  NAMES "src/garage/vehicle_hold.h: listed rules, now forms (it includes <QWidget>)"
        "src/garage/vehicle_hold.cpp: listed rules, now forms (it includes garage/vehicle_hold.h)"
        "tests/garage/test_vehicle_hold.cpp: listed tests_rules, now tests_garage (it includes \
garage/vehicle_hold.h)")
# The same for a widget header in quotes, and for a widget class declared ahead by Qt's macro.
expect_list("a rule header takes a widget header in quotes"
  APPEND src/garage/vehicle_hold.h "#include \"QtWidgets/QLabel\""
  NAMES "src/garage/vehicle_hold.h: listed rules, now forms (it includes QtWidgets/QLabel)"
        "src/garage/vehicle_hold.cpp: listed rules, now forms (it includes garage/vehicle_hold.h)")
expect_list("a rule header declares a widget class by Qt's macro"
  APPEND src/fleet/fleet_vehicle.h "  QT_FORWARD_DECLARE_CLASS(QLabel)"
  NAMES "src/fleet/fleet_vehicle.h: listed rules, now forms (it includes \
QT_FORWARD_DECLARE_CLASS(QLabel))"
        "src/fleet/fleet_vehicle.cpp: listed rules, now forms (it includes fleet/fleet_vehicle.h)"
        "src/garage/vehicle_hold.h: listed rules, now forms (it includes fleet/fleet_vehicle.h)"
        "src/garage/vehicle_hold.cpp: listed rules, now forms (it includes garage/vehicle_hold.h)")
# Configured without the tests, the sources are checked and the tests' lines kept.
expect_list("without the tests" APPEND src/garage/vehicle_hold.h "#include <QWidget>"
  NAMES "src/garage/vehicle_hold.h: listed rules, now forms (it includes <QWidget>)"
        "src/garage/vehicle_hold.cpp: listed rules, now forms (it includes garage/vehicle_hold.h)")
# Through another folder's header: the garage's rule header follows the fleet's.
expect_list("another folder's header takes a widget"
  APPEND src/fleet/fleet_vehicle.h "#include <QLabel>"
  NAMES "src/fleet/fleet_vehicle.h: listed rules, now forms (it includes <QLabel>)"
        "src/fleet/fleet_vehicle.cpp: listed rules, now forms (it includes fleet/fleet_vehicle.h)"
        "src/garage/vehicle_hold.h: listed rules, now forms (it includes fleet/fleet_vehicle.h)"
        "src/garage/vehicle_hold.cpp: listed rules, now forms (it includes garage/vehicle_hold.h)")
# A test file on its own, either way.
expect_list("a rules test takes a widget" WITH_TESTS
  APPEND tests/garage/test_vehicle_hold.cpp "#include <QDialog>"
  NAMES "tests/garage/test_vehicle_hold.cpp: listed tests_rules, now tests_garage (it includes \
<QDialog>)")
expect_list("a form test leaves the widgets" WITH_TESTS
  WRITE tests/garage/test_hold_form.cpp "#include \"garage/vehicle_hold.h\""
  NAMES "tests/garage/test_hold_form.cpp: listed tests_garage, now tests_rules")
# A new file comes with its line, a file gone takes its line away.
expect_list("a new file" WITH_TESTS WRITE src/garage/hold_note.h "#pragma once"
  NAMES "src/garage/hold_note.h: not listed, now rules")
expect_list("a file gone" WITH_TESTS REMOVE tests/garage/test_hold_form.cpp
  NAMES "tests/garage/test_hold_form.cpp: listed tests_garage, no longer there")
file(REMOVE_RECURSE ${work})
