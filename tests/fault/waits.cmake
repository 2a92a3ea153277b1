# Read by ctest after the fault suite's discovered tests: the cases that sit out kestrova-cli's
# own waits are labelled "waits" besides "fault".
if(kestrova_fault_waits_tests)
  set_tests_properties(${kestrova_fault_waits_tests} PROPERTIES LABELS "fault;waits")
endif()
