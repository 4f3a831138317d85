"""A pytest plugin for pyvisa's shell cases: they wait at most a second for
the shell to start and for each answer, which a loaded machine (ctest -j
beside other builds) does not always give. Here the first wait (the shell
starting: Python and pyvisa loading) lasts up to START seconds and every
later one up to ANSWER seconds. A wait still ends as soon as the answer is
complete, so the cases check the same and take no longer on an idle
machine; only a command that prints nothing waits its full time."""

START = 10
ANSWER = 3


def pytest_collection_modifyitems(items):
    for item in items:
        poller = getattr(item.module, "SubprocessOutputPoller", None)
        if poller is None or getattr(poller, "patient", False):
            continue
        init = poller.__init__

        def patient_init(self, process, _init=init):
            _init(self, process)
            wait = self.data_ready.wait
            waits = []

            def patient_wait(timeout=None):
                if timeout is not None:
                    timeout = max(timeout, ANSWER if waits else START)
                waits.append(timeout)
                return wait(timeout)

            self.data_ready.wait = patient_wait

        poller.__init__ = patient_init
        poller.patient = True
