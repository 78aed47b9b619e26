# Shared build helpers: warnings, one library per src/ folder (a subsystem: a rules library and a
# forms library), one test program per tests/ folder.

function(darvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                           -Wno-missing-field-initializers)

endfunction()

# A file added to a globbed folder must reach moc, which Ninja's autogen step does not notice: when
# the list of `files` changed since the last configure, its timestamp goes so that moc runs again.
function(darvo_moc_follows_files target files)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  set(before "")
  if(EXISTS ${list})
    file(READ ${list} before)
  endif()
  if(NOT before STREQUAL files)
    file(WRITE ${list} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# darvo_reaches(<target> <module> <out> [THROUGH_QT] [VIA <var>]): whether <target> links <module>
# (e.g. Qt6::Widgets) directly or through the darvo libraries it links; THROUGH_QT follows Qt's own
# modules too (Print Support brings widgets with it). VIA names the target that links it.
function(darvo_reaches target module out)
  cmake_parse_arguments(ARG "THROUGH_QT" "VIA" "" ${ARGN})
  set(follow "^darvo_")
  if(ARG_THROUGH_QT)
    set(follow "^(darvo_|Qt6::)")
  endif()
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  set(via "")
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
      if(ARG_THROUGH_QT)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      endif()
      if(lib STREQUAL module)
        set(found TRUE)
        set(via ${t})
        break()
      endif()
      if(lib MATCHES "${follow}")
        list(APPEND todo ${lib})
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
  if(ARG_VIA)
    set(${ARG_VIA} ${via} PARENT_SCOPE)
  endif()
endfunction()

# darvo_split_by_name(<files> <names> <listed> <rest>): splits <files> into those whose name, without
# folder or extension, is one of <names> and the others.
function(darvo_split_by_name files names listed rest)
  set(in "")
  set(out "")
  foreach(src IN LISTS files)
    get_filename_component(stem ${src} NAME_WE)
    if(stem IN_LIST names)
      list(APPEND in ${src})
    else()
      list(APPEND out ${src})
    endif()
  endforeach()
  set(${listed} ${in} PARENT_SCOPE)
  set(${rest} ${out} PARENT_SCOPE)
endfunction()

# darvo_pch(<target>): precompiles the Qt and standard headers that most files of a target
# include, so each target parses them once instead of once per file. Widget, SQL and test headers
# are added only for targets that link those modules, so a library without widgets stays so.
function(darvo_pch target)
  set(headers <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant> <QDate>
      <QDateTime> <QObject> <algorithm> <functional> <memory> <optional> <stdexcept>)
  darvo_reaches(${target} Qt6::Widgets widgets)
  if(widgets)
    list(APPEND headers <QWidget> <QLabel> <QPushButton> <QComboBox> <QLineEdit> <QCheckBox>
         <QRadioButton> <QGroupBox> <QButtonGroup> <QGridLayout> <QVBoxLayout> <QHBoxLayout>
         <QTableView> <QHeaderView> <QDialog>)
  endif()
  darvo_reaches(${target} Qt6::Sql sql)
  if(sql)
    list(APPEND headers <QSqlQuery> <QSqlError> <QSqlRecord>)
  endif()
  darvo_reaches(${target} Qt6::Test test)
  if(test)
    list(APPEND headers <QTest> <QSignalSpy> <QTemporaryDir>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# darvo_library(<folder> DEPS <targets...>): builds src/<folder> (recursively) into darvo_<folder>.
function(darvo_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  add_library(darvo_${name} STATIC ${sources})
  darvo_moc_follows_files(darvo_${name} "${sources}")
  target_include_directories(darvo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(darvo_${name} PUBLIC ${ARG_DEPS})
  darvo_warnings(darvo_${name})
  darvo_pch(darvo_${name})
endfunction()

# darvo_tests(<folder> DEPS <targets...> [RULES <files...>]): the tests/<folder>/test_*.cpp files
# make one program, tests_<folder>; each file is a CTest test of its own, `<folder>/<file>`, that
# runs its class alone. RULES names the folder's files that test rules only (file names without
# folder or extension): they go instead into the one program tests_rules (darvo_rule_tests),
# which links the rules libraries, core, db and the widget-free test support, never Qt Widgets, so
# a file listed there that includes a form or a form driver no longer compiles or links. A file
# that needs a form stays off the list.
function(darvo_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;RULES" ${ARGN})
  string(REPLACE "/" "_" prefix "${folder}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/test_*.cpp)
  darvo_split_by_name("${tests}" "${ARG_RULES}" rules forms)
  foreach(rule ${ARG_RULES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${rule}.cpp)
      message(FATAL_ERROR "rule test ${rule} of tests/${folder}: no such file")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DARVO_RULE_TESTS ${rules})
  set(target tests_${prefix})
  if(forms)
    add_executable(${target} ${forms} ${CMAKE_CURRENT_SOURCE_DIR}/main/runner.cpp)
    darvo_moc_follows_files(${target} "${forms}")
    target_link_libraries(${target} PRIVATE darvo_testsupport_forms ${ARG_DEPS})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    darvo_warnings(${target})
    darvo_pch(${target})
  endif()
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    if(src IN_LIST rules)
      add_test(NAME ${prefix}/${base} COMMAND tests_rules ${base})
    else()
      add_test(NAME ${prefix}/${base} COMMAND ${target} ${base})
    endif()
    set_tests_properties(${prefix}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DARVO_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
      TIMEOUT 600)
    # Tests that restart the database server must not share it with others.
    if(base MATCHES "_serial$")
      set_tests_properties(${prefix}/${base} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endfunction()

# darvo_rule_tests(): builds tests_rules from the files every darvo_tests call listed as RULES,
# after the last of them. It runs with a GUI application (the reports' rules lay pages out with
# fonts) but no widgets; darvo_check_without_widgets stops the configure if it reaches them.
function(darvo_rule_tests)
  get_property(tests GLOBAL PROPERTY DARVO_RULE_TESTS)
  get_property(rules GLOBAL PROPERTY DARVO_WITHOUT_WIDGETS)
  set(folders "")
  foreach(src ${tests})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND folders ${dir})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  add_executable(tests_rules ${tests} ${CMAKE_CURRENT_SOURCE_DIR}/main/rules_runner.cpp)
  darvo_moc_follows_files(tests_rules "${tests}")
  target_link_libraries(tests_rules PRIVATE darvo_testsupport ${rules} darvo_db darvo_core
                                            Qt6::Gui Qt6::Test)
  target_include_directories(tests_rules PRIVATE ${folders})
  darvo_warnings(tests_rules)
  darvo_pch(tests_rules)
endfunction()

# darvo_subsystem(<folder> [GUI] [PCH] RULES <names...> RULES_DEPS <targets...> DEPS <targets...>):
# splits src/<folder> in two. darvo_<folder>_rules holds the rule files: each name in RULES is a
# file name without folder or extension (`fuelling` takes fuelling.h and fuelling.cpp wherever they
# sit under src/<folder>), so a rule file moved into another folder stays a rule. It is built with
# Qt Core and Sql only: a widget header included by a rule file does not compile. With GUI the
# rules may also use Qt Gui (fonts, images, painting, PDF: the page model and the reports' layouts)
# but still no widgets. darvo_<folder> holds every other file (the forms) and links the rules. PCH
# gives both libraries precompiled headers.
function(darvo_subsystem folder)
  cmake_parse_arguments(ARG "GUI;PCH" "" "RULES;RULES_DEPS;DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(allowed "darvo_.*_rules|darvo_core|darvo_db|Qt6::Core|Qt6::Sql")
  set(allowedText "rules, core, db, Qt Core and Sql")
  if(ARG_GUI)
    string(APPEND allowed "|Qt6::Gui")
    set(allowedText "rules, core, db, Qt Core, Sql and Gui")
  endif()
  foreach(dep ${ARG_RULES_DEPS})
    if(NOT dep MATCHES "^(${allowed})$")
      message(FATAL_ERROR "darvo_${name}_rules may use only ${allowedText}: ${dep}")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  darvo_split_by_name("${sources}" "${ARG_RULES}" rules forms)
  foreach(rule ${ARG_RULES})
    set(found "")
    foreach(src ${rules})
      get_filename_component(stem ${src} NAME_WE)
      if(stem STREQUAL rule)
        get_filename_component(dir ${src} DIRECTORY)
        list(APPEND found ${dir})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    list(LENGTH found count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "rule file ${rule} of src/${folder}: found in ${count} folders")
    endif()
  endforeach()
  add_library(darvo_${name}_rules STATIC ${rules})
  darvo_moc_follows_files(darvo_${name}_rules "${rules}")
  target_include_directories(darvo_${name}_rules PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(darvo_${name}_rules PUBLIC ${ARG_RULES_DEPS} Qt6::Core Qt6::Sql)
  darvo_warnings(darvo_${name}_rules)
  set_property(GLOBAL APPEND PROPERTY DARVO_WITHOUT_WIDGETS darvo_${name}_rules)
  add_library(darvo_${name} STATIC ${forms})
  darvo_moc_follows_files(darvo_${name} "${forms}")
  target_include_directories(darvo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(darvo_${name} PUBLIC darvo_${name}_rules ${ARG_DEPS})
  darvo_warnings(darvo_${name})
  if(ARG_PCH)
    darvo_pch(darvo_${name}_rules)
    darvo_pch(darvo_${name})
  endif()
endfunction()

# darvo_check_without_widgets(<targets...>): stops the configure when one of the targets, or a
# rules library of a subsystem, links Qt Widgets, directly or through what it links (Qt's own
# modules too: Print Support and Charts bring widgets with them).
function(darvo_check_without_widgets)
  get_property(rules GLOBAL PROPERTY DARVO_WITHOUT_WIDGETS)
  foreach(target IN LISTS ARGN rules)
    darvo_reaches(${target} Qt6::Widgets widgets THROUGH_QT VIA through)
    if(widgets)
      message(FATAL_ERROR "${target} must not link Qt Widgets (it does through ${through})")
    endif()
  endforeach()
endfunction()
