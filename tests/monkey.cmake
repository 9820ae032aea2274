# The monkey: seeded random play over every scene, then the liveness check (home, the spa, a spa
# tool that answers). Each seed is its own test so that ctest -j plays them side by side. A run
# that hangs is ended by the monkey's watchdog (no command may take 60 s of wall time) and, as a
# last resort, by the test's TIMEOUT.
set(SALON_MONKEY_DIR ${CMAKE_CURRENT_BINARY_DIR}/output/salon_monkey)
set(SALON_MONKEY_SEEDS 1 2 3 4 5 6 CACHE STRING "Seeds of the monkey tests")
set(SALON_MONKEY_EVENTS 3000 CACHE STRING "Events each monkey test plays")
foreach(seed IN LISTS SALON_MONKEY_SEEDS)
  add_test(NAME salon_monkey.seed_${seed}
    COMMAND salon --monkey ${seed} --events ${SALON_MONKEY_EVENTS}
            --out ${SALON_MONKEY_DIR}/${seed} --album ${SALON_MONKEY_DIR}/${seed}/album
            --monkey-script ${SALON_MONKEY_DIR}/${seed}/monkey.txt)
  set_tests_properties(salon_monkey.seed_${seed} PROPERTIES TIMEOUT 600 LABELS monkey)
endforeach()

# A seed replays exactly: the same events, the same scenes, the same result.
add_test(NAME salon_monkey.replay
  COMMAND sh -c "mkdir -p \"$2\" && for run in a b; do \"$1\" --monkey 11 --events 400 --out \"$2/$run\" --album \"$2/$run/album\" --monkey-script \"$2/$run.txt\" | grep -v ' in [0-9.]* s$' | grep -v 'peak RSS' > \"$2/$run.report\"; done; cmp \"$2/a.txt\" \"$2/b.txt\" && cmp \"$2/a.report\" \"$2/b.report\""
          replay $<TARGET_FILE:salon> ${SALON_MONKEY_DIR}/replay)
set_tests_properties(salon_monkey.replay PROPERTIES TIMEOUT 300 LABELS monkey)

# The liveness check fails, naming what it saw, on a spa whose tool file is empty.
set(SALON_MONKEY_NO_TOOLS --headless --overlay ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/spa_no_tools
    --out ${SALON_MONKEY_DIR}/no_tools --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/home_reached.txt
    --liveness)
add_test(NAME salon_monkey.liveness_no_tools COMMAND salon ${SALON_MONKEY_NO_TOOLS})
set_tests_properties(salon_monkey.liveness_no_tools PROPERTIES WILL_FAIL TRUE LABELS monkey)
add_test(NAME salon_monkey.liveness_no_tools_report COMMAND salon ${SALON_MONKEY_NO_TOOLS})
set_tests_properties(salon_monkey.liveness_no_tools_report PROPERTIES
  PASS_REGULAR_EXPRESSION "salon liveness: result: SOFT LOCK: [^\n]*spa" LABELS monkey)

# The liveness check waits for an exit question answered "no" to finish shrinking: until then
# its full-screen root takes the touches meant for the girls (monkey seed 1323, 300 events,
# reported a soft lock this way).
add_test(NAME salon_monkey.liveness_dialog_closing
  COMMAND salon --headless --out ${SALON_MONKEY_DIR}/dialog_closing
          --album ${SALON_MONKEY_DIR}/dialog_closing/album
          --script ${CMAKE_CURRENT_SOURCE_DIR}/scripts/home_dialog_closing.txt --liveness)
set_tests_properties(salon_monkey.liveness_dialog_closing PROPERTIES LABELS monkey)

# The monkey gets everywhere: every scene, every spa shelf page, saved photos (whatever the
# liveness check then finds).
add_test(NAME salon_monkey.coverage
  COMMAND sh -c "mkdir -p \"$2\" && \"$1\" --monkey 1 --events 3000 --out \"$2\" --album \"$2/album\" > \"$2/report.txt\"; cat \"$2/report.txt\"; grep -q 'scenes reached: Dress EnterScene HomeScene LoadingScene MakeUp ShareScene Spa$' \"$2/report.txt\" && grep -q 'spa shelf pages shown: 1,2,3,4,5,6,7,8,9,10 of 10; photos saved: [1-9]' \"$2/report.txt\""
          coverage $<TARGET_FILE:salon> ${SALON_MONKEY_DIR}/coverage)
set_tests_properties(salon_monkey.coverage PROPERTIES TIMEOUT 600 LABELS monkey)

# Under the sanitizers the leak check at exit skips thread-local storage (use_tls=0): scanning
# the main thread's dynamic TLS now and then killed it (see docs/architecture.md). Only the
# monkey's runs of the program get this; the unit tests keep the sanitizer's defaults.
if(SALON_SANITIZE)
  get_property(salon_monkey_tests DIRECTORY PROPERTY TESTS)
  list(FILTER salon_monkey_tests INCLUDE REGEX "^salon_monkey\\.")
  set_property(TEST ${salon_monkey_tests} APPEND PROPERTY ENVIRONMENT LSAN_OPTIONS=use_tls=0)
endif()
